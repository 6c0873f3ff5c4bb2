// The client's small web-request helper for the account service: an ordinary form POST that calls back
// once with (error, answer). The error is the transport's text when the request fails, "HTTP <status>"
// when the server answers with a status outside 2xx, "TimeOut" when no answer has come 20 seconds after
// the post, and empty when the answer has arrived. The requests travel over eng::Net::Main(), whose
// Poll (once per frame, from the frame loop) delivers the answers on the main thread.
#pragma once

#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "engine/net/Net.h"

namespace GameClient {

class HttpManager {
  public:
    static constexpr long kTimeoutMs = 20000;
    static constexpr const char* kTimeOutError = "TimeOut";
    // Account answers are small; anything longer is refused as a transport error.
    static constexpr size_t kMaxAnswerBytes = 256u << 10;

    using OnResponse = std::function<void(const std::string& error, const eng::HttpResponse& www)>;

    static void SimplePost(const std::string& url, eng::HttpFields form, OnResponse onResponse);

    // The error text SimplePost hands over for this answer ("" when it is a usable answer).
    static std::string ErrorOf(const eng::HttpResponse& www);

    static size_t PendingCount();
    // Drops every pending request without calling back (tests, the client being torn down).
    static void CancelAll();
    // Tests shorten the 20-second time-out; 0 restores it.
    static void SetTimeoutForTest(long ms);
};

}  // namespace GameClient
