#pragma once
// The store-page addresses, settings in content/settings/links.json ("rateUs", "quennet", "marrowick").
#include <string>
#include <string_view>

namespace cs {

/// The address saved under key, or empty (logged) when the file or the key is missing or not text.
std::string StoreLinkAddress(std::string_view key);
/// Opens the address under key through the platform (http and https only); false when nothing opened.
bool OpenStoreLink(std::string_view key);

}  // namespace cs
