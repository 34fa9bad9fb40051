/*
 * Loads a DebugSettings asset from a JSON file and hands the loader to Assets; an exception
 * becomes a null result with its text in error.
 */
#include "foundation/DebugSettings.h"

#include "platform/content/Assets.h"
#include "platform/content/ContentJson.h"

namespace cs {

namespace {
std::shared_ptr<DebugSettings> LoadDebugSettings(const std::string& path, std::string& error) {
    try {
        Json j = ReadJsonFile(path);
        ReadContext ctx(path);
        auto settings = std::make_shared<DebugSettings>();
        Codec<DebugSettings>::Read(j, *settings, ctx);
        return settings;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// The comma expression runs the registration during static initialisation and then yields true.
[[maybe_unused]] const bool registered = (Assets::RegisterLoader<DebugSettings>(&LoadDebugSettings), true);
}  // namespace

}  // namespace cs
