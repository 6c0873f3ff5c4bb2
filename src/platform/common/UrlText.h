// Percent-escaping of text placed into a web address (a query value or one path segment): everything
// but the unreserved characters A-Z a-z 0-9 - _ . ~ becomes %XX, byte by byte (UTF-8 stays intact).
#pragma once

#include <string>
#include <string_view>

namespace GameClient::UrlText {

inline std::string Escape(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        bool unreserved = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kDigits[u >> 4]);
            out.push_back(kDigits[u & 15]);
        }
    }
    return out;
}

}  // namespace GameClient::UrlText
