/*
 * Sends form posts and keeps one list entry per request in flight, holding its handle until the
 * answer arrives. An answer removes its own entry, gets its error text from ErrorOf and then goes
 * to the caller's handler.
 */
#include "platform/login/HttpManager.h"

#include <memory>

#include "engine/log/Log.h"

namespace GameClient {

namespace {

struct Pending {
    eng::HttpHandle handle;
};

struct State {
    std::list<Pending> pending;
    long timeoutMs = HttpManager::kTimeoutMs;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

std::string HttpManager::ErrorOf(const eng::HttpResponse& www) {
    if (!www.ok) {
        if (www.error == eng::HttpError::TimedOut) return kTimeOutError;
        return www.errorText.empty() ? std::string("Transport error") : www.errorText;
    }
    // Reached only when the transport worked, so a 404 answer gives "HTTP 404", while a lost
    // connection has already returned its own text above.
    if (!www.IsSuccess()) return "HTTP " + std::to_string(www.status);
    return {};
}

void HttpManager::SimplePost(const std::string& url, eng::HttpFields form, OnResponse onResponse) {
    eng::HttpRequest request = eng::HttpRequest::PostForm(url, std::move(form));
    request.timeoutMs = S().timeoutMs;
    request.maxBodyBytes = kMaxAnswerBytes;

    auto& list = S().pending;
    // List iterators survive changes to other entries, so the lambda can keep this one until its
    // answer comes; a vector would break that.
    auto slot = list.emplace(list.end());
    // The entry is removed before the callback runs, so a callback may post again.
    slot->handle = eng::Net::Main().Send(
        std::move(request), [slot, onResponse = std::move(onResponse)](const eng::HttpResponse& www) {
            // The handle moves out first, since erasing the entry destroys the place it is stored
            // in.
            eng::HttpHandle done = std::move(slot->handle);
            S().pending.erase(slot);
            done.Detach();
            if (!onResponse) return;
            try {
                onResponse(ErrorOf(www), www);
            } catch (const std::exception& e) {
                eng::Log::Exception("[HttpManager] answer handler", e);
            }
        });
}

size_t HttpManager::PendingCount() {
    return S().pending.size();
}

void HttpManager::CancelAll() {
    S().pending.clear();
}

void HttpManager::SetTimeoutForTest(long ms) {
    // Only later posts see the change, since each request copies the value when it is made.
    S().timeoutMs = ms > 0 ? ms : kTimeoutMs;
}

}  // namespace GameClient
