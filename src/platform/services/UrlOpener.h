#pragma once
// Opening a web address (store pages) in the browser. Only http and https addresses are opened.
#include <string>
#include <string_view>

namespace cs {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// Opens url when it is allowed, else logs "Refused to open URL: ..." and returns false.
    virtual bool OpenURL(const std::string& url) = 0;

    /// An http or https address with a host and no spaces or control characters.
    static bool IsAllowed(std::string_view url);
    /// Logs the refusal of url (control characters shown as '?').
    static void LogRefusal(std::string_view url);
};

}  // namespace cs
