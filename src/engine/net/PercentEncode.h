// Percent-encoding of text placed into a web address (a query value, one path segment) or a form body:
// every byte but the unreserved characters A-Z a-z 0-9 - _ . ~ becomes %XX with upper-case hex digits,
// byte by byte, so UTF-8 text comes out as its encoded bytes and decodes back intact. Nothing is left
// as it is for readability (no '/' or '+' kept), so an encoded value can never add a parameter, a path
// step or a form field. Example: "a b&c=d/é" -> "a%20b%26c%3Dd%2F%C3%A9".
#pragma once

#include <string>
#include <string_view>

namespace eng {

std::string PercentEncode(std::string_view text);

}  // namespace eng
