#pragma once
// The SDL device layer: turns SDL's events (mouse, touch screen, keys, game pads, text, window)
// into the input feed. Other layers that need window events watch them with SDL_AddEventWatch.

union SDL_Event;

namespace cs {

class SdlInput {
public:
    /// Drains SDL's event queue into the feed; call once per frame while SDL video runs.
    static void Pump();
    /// Feeds one event (Pump's work per event; tests call it with made-up events).
    static void Handle(const SDL_Event& event);
    /// Closes the open game pads.
    static void Shutdown();
};

}  // namespace cs
