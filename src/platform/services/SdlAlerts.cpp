#include "platform/services/SdlAlerts.h"

#include <SDL2/SDL.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace cs {

/// State the helper threads share with the main thread; it outlives SdlAlerts while a box is open.
struct SdlAlerts::Shared {
    std::mutex mutex;
    std::mutex boxes;  ///< one message box on screen at a time
    struct Answer {
        int id = 0;
        std::string button;
        std::string error;
    };
    std::deque<Answer> answers;
    std::map<int, AlertAnswer> waiting;  ///< main thread only
    int nextId = 1;
};

namespace {
/// Shows one box on the calling (helper) thread; returns the pressed label.
std::string ShowBox(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    std::string& error) {
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        data[i].buttonid = static_cast<int>(i);
        data[i].text = buttons[i].c_str();
        data[i].flags = 0;
        if (i == 0) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == buttons.size()) data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;  // a window belongs to the main thread
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        error = SDL_GetError();
        return buttons.front();
    }
    // Closing the box counts as the escape button, the last one.
    return buttons[pressed >= 0 && pressed < static_cast<int>(buttons.size()) ? pressed : buttons.size() - 1];
}
}  // namespace

SdlAlerts::SdlAlerts() : shared_(std::make_shared<Shared>()) {}
SdlAlerts::~SdlAlerts() = default;  // open boxes keep their state alive until they close

void SdlAlerts::Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                     AlertAnswer onAnswer) {
    std::vector<std::string> labels = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    Log::Info("Alert: " + title + ": " + message);
    int id = shared_->nextId++;
    shared_->waiting[id] = std::move(onAnswer);
    std::thread([shared = shared_, id, title, message, labels] {
        std::string error;
        std::string pressed;
        {
            std::lock_guard<std::mutex> box(shared->boxes);
            pressed = ShowBox(title, message, labels, error);
        }
        // SDL keeps its error text per thread, and frees it on its own threads only.
        SDL_TLSCleanup();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->answers.push_back({id, pressed, error});
    }).detach();
}

int SdlAlerts::openCount() const { return static_cast<int>(shared_->waiting.size()); }

void SdlAlerts::Poll(double /*now*/) {
    std::deque<Shared::Answer> ready;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        ready.swap(shared_->answers);
    }
    for (auto& a : ready) {
        if (!a.error.empty()) Log::Error("Couldn't show the alert (" + a.error + "); answered " + a.button);
        AlertAnswer onAnswer = std::move(shared_->waiting[a.id]);
        shared_->waiting.erase(a.id);
        if (onAnswer) onAnswer(a.button);
        buttonPressedEvent.Raise(a.button);
    }
}

}  // namespace cs
