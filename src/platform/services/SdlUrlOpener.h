#pragma once
// Opens http and https addresses in the desktop's browser (SDL_OpenURL).
#include "platform/services/UrlOpener.h"

namespace cs {

class SdlUrlOpener : public UrlOpener {
public:
    bool OpenURL(const std::string& url) override;
};

}  // namespace cs
