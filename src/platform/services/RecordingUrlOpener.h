#pragma once
// Open URL for headless runs and tests: the same check, then the address is logged and kept.
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

namespace cs {

class RecordingUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;

    bool OpenURL(const std::string& url) override {
        if (!IsAllowed(url)) {
            LogRefusal(url);
            return false;
        }
        opened.push_back(url);
        Log::Info("Open URL: " + url);
        return true;
    }
};

}  // namespace cs
