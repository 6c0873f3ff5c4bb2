/*
 * Loads libcurl on the first OpenCurl call and fills the shared function table that Curl returns.
 * A caller needs a true result from OpenCurl before calling through the table, whose pointers
 * start out null.
 */
#include "engine/dl/Curl.h"

#include "engine/dl/SharedLibrary.h"

namespace eng {

CurlApi& Curl() {
    static CurlApi api;
    return api;
}

bool OpenCurl(std::string& why) {
    static SharedLibrary library("libcurl.so.4");
    // The static initializer runs once, so a failure is remembered and not retried. The && chain
    // stops at the first missing symbol, leaving its name in Error().
    static const bool bound = [] {
        CurlApi& api = Curl();
        bool ok = library.Loaded();
        ok = ok && library.Bind(api.easy_cleanup, "curl_easy_cleanup");
        ok = ok && library.Bind(api.easy_getinfo, "curl_easy_getinfo");
        ok = ok && library.Bind(api.easy_init, "curl_easy_init");
        ok = ok && library.Bind(api.easy_setopt, "curl_easy_setopt");
        ok = ok && library.Bind(api.easy_strerror, "curl_easy_strerror");
        ok = ok && library.Bind(api.global_init, "curl_global_init");
        ok = ok && library.Bind(api.multi_add_handle, "curl_multi_add_handle");
        ok = ok && library.Bind(api.multi_cleanup, "curl_multi_cleanup");
        ok = ok && library.Bind(api.multi_info_read, "curl_multi_info_read");
        ok = ok && library.Bind(api.multi_init, "curl_multi_init");
        ok = ok && library.Bind(api.multi_perform, "curl_multi_perform");
        ok = ok && library.Bind(api.multi_remove_handle, "curl_multi_remove_handle");
        ok = ok && library.Bind(api.slist_append, "curl_slist_append");
        ok = ok && library.Bind(api.slist_free_all, "curl_slist_free_all");
        if (ok) ok = api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return ok;
    }();
    // Error() is empty when every symbol was bound but global_init failed, hence the separate
    // text.
    if (!bound) why = library.Error().empty() ? "libcurl cannot start" : library.Error();
    return bound;
}

}  // namespace eng
