// libcurl, reached only through this table, opened with the first request that goes out: it and the
// TLS, HTTP/2, IDN, LDAP and Kerberos libraries it pulls in cost several milliseconds of every start, and
// an offline game (empty server addresses) never needs them. A direct curl_ call elsewhere would link
// nowhere; tools/check-dl.py fails the build's tests on one.
//
// LIMITATIONS: only the calls engine/net makes; add a member and its Bind to use another.
// DEPENDENCIES: libcurl (libcurl.so.4, its header only at build time) through SharedLibrary.
#pragma once

#include <curl/curl.h>

#include <string>

namespace eng {

struct CurlApi {
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// The table; bound once OpenCurl has said true.
CurlApi& Curl();

// Opens libcurl once; false (with `why`) when it cannot be had, and every later request fails the same way.
bool OpenCurl(std::string& why);

}  // namespace eng
