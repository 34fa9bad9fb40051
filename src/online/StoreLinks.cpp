/*
 * Finds store addresses by key in a JSON settings file and passes them to the platform's URL
 * opener. Each lookup reads the file again, so nothing is cached between calls.
 */
#include "online/StoreLinks.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace cs {

namespace {
constexpr const char* kLinksFile = "settings/links.json";
}

std::string StoreLinkAddress(std::string_view key) {
    const std::string path = ContentLibrary::Get().FullPath(kLinksFile);
    std::ifstream in(path);
    // With exceptions turned off, a missing file or malformed JSON becomes a discarded value,
    // which the next test catches.
    const nlohmann::json links = nlohmann::json::parse(in, nullptr, false);
    if (links.is_discarded() || !links.is_object()) {
        Log::Warning(path + ": no store links");
        return {};
    }
    auto it = links.find(key);
    if (it == links.end() || !it->is_string()) {
        Log::Warning(path + ": no store link " + std::string(key));
        return {};
    }
    return it->get<std::string>();
}

bool OpenStoreLink(std::string_view key) {
    const std::string address = StoreLinkAddress(key);
    return !address.empty() && Services::Get().urlOpener().OpenURL(address);
}

}  // namespace cs
