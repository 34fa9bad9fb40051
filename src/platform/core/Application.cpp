/*
 * Keeps the quit request in AppEvents but the paused flag per world, and passes pause changes on
 * to the engine.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace cs {

void Application::Quit() { AppEvents::quitRequested = true; }
bool Application::isQuitting() { return AppEvents::quitRequested; }

void Application::SetPaused(bool paused) {
    PerWorld& app = WorldContext::Current().Get<PerWorld>();
    if (app.paused == paused) return;
    // Stored before the call, so handlers asking isPaused get the new value.
    app.paused = paused;
    Engine::Current().SendApplicationPause(paused);
}

bool Application::isPaused() { return WorldContext::Current().Get<PerWorld>().paused; }

}  // namespace cs
