#pragma once
// Shared debug settings, an asset made with the content (a JSON file of these fields).
#include "platform/content/Fields.h"

namespace cs {

struct DebugSettings {
    bool forceShowAds = false;
    /// Read by the on-screen controller.
    bool useShotBar = false;
    int dunkNum = -1;

    static void Describe(Fields<DebugSettings>& f) {
        f.Add("forceShowAds", &DebugSettings::forceShowAds)
            .Add("useShotBar", &DebugSettings::useShotBar)
            .Add("dunkNum", &DebugSettings::dunkNum);
    }
};

}  // namespace cs
