/*
 * Passes a URL to SDL only once IsAllowed accepts it; a refusal and an SDL failure are both logged
 * and return false.
 */
#include "platform/services/SdlUrlOpener.h"

#include <SDL2/SDL.h>

#include "platform/core/Log.h"

namespace cs {

bool SdlUrlOpener::OpenURL(const std::string& url) {
    if (!IsAllowed(url)) {
        LogRefusal(url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Couldn't open URL " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("Opened URL: " + url);
    return true;
}

}  // namespace cs
