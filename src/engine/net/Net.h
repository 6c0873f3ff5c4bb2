// HTTP for the game: form POSTs, GETs and raw-body POSTs over the libcurl multi interface, driven by
// the frame loop calling Net::Poll() once per frame; every completion is delivered from Poll on the
// main thread, so no network thread ever touches game code.
//
// What it cannot do: no uploads from files, no streaming of the body to the caller (an answer is collected
// in memory or written to a file, up to a cap), no cookies, proxies chosen by the game, HTTP
// authentication or custom TLS settings. Certificates are always verified. Only http:// and https://
// addresses are spoken, also after a redirect, and a redirect never leads from https to http. By default
// a redirect is followed only within the request's own origin (scheme, host and port), so a form with a
// password can never be re-posted to another host; the 3xx answer is delivered as it is instead.
// Cancelled requests never call back. A request with an empty address (the server's base address is
// empty: the game is offline) fails on the next Poll as a transport error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    enum class Method { Get, Post };
    // Which redirects are followed: within the request's origin only, or to any origin (for downloads
    // whose bytes are checked against a digest). Neither ever goes from https to http.
    enum class Redirects { SameOrigin, AnyOrigin };
    static constexpr size_t kDefaultMaxBodyBytes = 8u << 20;

    Method method = Method::Get;
    std::string url;
    // POST as application/x-www-form-urlencoded: names and values are escaped here.
    HttpFields form;
    // POST of these bytes as they are (used instead of the form when contentType is set).
    std::string body;
    std::string contentType;
    HttpFields headers;
    // Whole-transfer time-out; 0 waits as long as the transfer moves.
    long timeoutMs = 0;
    // A transfer that moves no byte for this long fails as timed out, also without a time-out (a
    // half-dead connection would otherwise hold a download for the rest of the run); 0 never.
    long stallSeconds = 60;
    // An answer longer than this fails instead of growing memory.
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    long maxRedirects = 5;
    Redirects redirects = Redirects::SameOrigin;
    // When set, the answer's body is written to this file (created or truncated; flushed to the disk
    // before the callback) instead of HttpResponse::body, so a large download never sits in memory.
    // maxBodyBytes caps the file too. The file is left as it is whatever the outcome: the caller decides.
    std::filesystem::path bodyFile;

    static HttpRequest Get(std::string url);
    static HttpRequest PostForm(std::string url, HttpFields fields);
    static HttpRequest PostBody(std::string url, std::string body, std::string contentType);
    // base + path, or "" when base is empty (offline), so the request fails the usual way.
    static std::string Address(std::string_view base, std::string_view path);
};

enum class HttpError {
    None,
    Offline,    // no address: the game has no server configured
    TimedOut,   // the request's time-out passed, or the transfer stalled
    TooLarge,   // the answer is larger than maxBodyBytes
    Transport,  // anything else: refused, reset, closed early, TLS, DNS, bad address, too many redirects
};

struct HttpResponse {
    // True when a complete HTTP answer arrived (whatever its status).
    bool ok = false;
    HttpError error = HttpError::None;
    // Transport error text, empty when ok.
    std::string errorText;
    long status = 0;
    std::string body;
    // Headers of the last answer (after redirects), in arrival order, names as sent.
    HttpFields headers;

    bool IsSuccess() const { return ok && status >= 200 && status < 300; }
    // The first header of this name (case-insensitive), or "".
    std::string Header(std::string_view name) const;
};

struct HttpProgress {
    int64_t received = 0;
    // From Content-Length; -1 while unknown.
    int64_t total = -1;
};

class Net;
struct HttpTransfer;

// Scheme, host and port of an http(s) address (the port made explicit, the names lowercased).
struct HttpOrigin {
    std::string scheme, host;
    int port = 0;
    bool operator==(const HttpOrigin&) const = default;
};
// The origin of an absolute http:// or https:// address; none for anything else.
std::optional<HttpOrigin> OriginOf(std::string_view url);

// The owner's grip on one request. Dropping it (or Cancel) cancels the request: its callback is never
// called. Detach lets the request run to completion without an owner (the callback must then not
// capture anything that may die first).
class HttpHandle {
  public:
    HttpHandle() = default;
    explicit HttpHandle(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
    HttpHandle(HttpHandle&&) noexcept = default;
    HttpHandle& operator=(HttpHandle&& other) noexcept;
    HttpHandle(const HttpHandle&) = delete;
    HttpHandle& operator=(const HttpHandle&) = delete;
    ~HttpHandle();

    // Still waiting for its completion.
    bool Pending() const;
    HttpProgress Progress() const;
    void Cancel();
    void Detach() { transfer_.reset(); }

  private:
    std::shared_ptr<HttpTransfer> transfer_;
};

class Net {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    Net();
    ~Net();
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    // The instance the frame loop polls.
    static Net& Main();

    // Starts a request; `onDone` is called once from a later Poll, unless the request is cancelled.
    [[nodiscard]] HttpHandle Send(HttpRequest request, Callback onDone);

    // Drives the transfers and delivers finished ones. No curl call at all when nothing is pending.
    void Poll() {
        if (!transfers_.empty()) PollTransfers();
    }
    size_t PendingCount() const { return transfers_.size(); }

  private:
    friend class HttpHandle;
    void PollTransfers();
    void Cancel(HttpTransfer& transfer);
    // Settles a finished transfer; false when it went on to a redirect within its origin instead.
    bool Finish(HttpTransfer& transfer, int curlCode);
    bool FollowWithinOrigin(HttpTransfer& transfer, long status);

    void* multi_ = nullptr;  // CURLM*, created with the first request
    std::vector<std::shared_ptr<HttpTransfer>> transfers_;
};

}  // namespace eng
