/*
 * Runs HTTP requests on libcurl's multi interface and moves them on when polled. Send builds an
 * HttpTransfer shared by the Net's list and the returned HttpHandle; PollTransfers lets curl work,
 * settles finished transfers and calls their callbacks. While curl works it calls OnHeader and
 * OnBody, which fill the response or the body's file, and Finish then turns curl's result into a
 * response, a failure or one more redirect step. A transfer goes from Running to Done to Closed,
 * or straight to Closed when cancelled.
 */
#include "engine/net/Net.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "BuildInfo.h"
#include "engine/dl/Curl.h"
#include "engine/log/Log.h"
#include "engine/net/PercentEncode.h"

namespace eng {

// One request from Send to its delivery. Shared between the Net (while it runs) and the owner's handle.
struct HttpTransfer {
    enum class State { Running, Done, Closed };  // Closed: delivered or cancelled

    // Set while the Net lists this transfer, null after delivery, cancellation or the Net's end. A
    // handle that outlives the Net therefore has nothing to call back into.
    Net* net = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    State state = State::Running;
    Net::Callback onDone;
    HttpResponse response;
    HttpProgress progress;
    size_t maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;
    bool tooLarge = false;
    // Curl keeps the address of this buffer and of the transfer itself, so the object must not
    // move while easy lives; Send puts it on the heap.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The body's file, when the request wants one, and why writing it failed.
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    std::string writeError;
    // Redirects within the origin are followed here, not by curl.
    HttpRequest::Redirects redirects = HttpRequest::Redirects::SameOrigin;
    long redirectsLeft = 0;
    bool isPost = false;

    ~HttpTransfer() { Release(); }
    // The easy handle goes first, because it still refers to the header list and, through OnBody,
    // to the file. Nulling the pointers makes a second call do nothing, such as the destructor's
    // after Finish. A handle that was added to the multi has to be removed from it before this.
    void Release() {
        if (easy) Curl().easy_cleanup(easy);
        if (headerList) Curl().slist_free_all(headerList);
        if (file) std::fclose(file);
        easy = nullptr;
        headerList = nullptr;
        file = nullptr;
    }
    // Drops the headers and body that had arrived, so a failed response does not pass for a
    // partial one. It neither frees handles nor calls the callback; PollTransfers delivers later.
    void Fail(HttpError error, std::string text) {
        response = HttpResponse{};
        response.error = error;
        response.errorText = std::move(text);
        state = State::Done;
    }
};

namespace {

using State = HttpTransfer::State;

// Returning a count other than n makes curl stop, and tooLarge or writeError tells Finish why. The
// limit is checked before storing: with maxBodyBytes 100 and 90 received, a block of 10 is taken
// and one of 11 is refused whole.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    size_t n = size * count;
    if (static_cast<size_t>(t.progress.received) + n > t.maxBodyBytes) {
        t.tooLarge = true;
        return 0;  // curl aborts the transfer with a write error
    }
    if (t.file) {
        if (std::fwrite(data, 1, n, t.file) != n) {
            t.writeError = std::strerror(errno);
            return 0;
        }
    } else {
        t.response.body.append(data, n);
    }
    t.progress.received += static_cast<int64_t>(n);
    return n;
}

// A new answer starts the body over, in the file as in memory.
void RestartBody(HttpTransfer& t) {
    t.response.body.clear();
    if (!t.file) return;
    std::fflush(t.file);
    if (::ftruncate(::fileno(t.file), 0) != 0) t.writeError = std::strerror(errno);
    // Truncating does not move the file position; without the rewind the next write would land at
    // the old offset, after a gap of zero bytes.
    std::rewind(t.file);
}

// Flushes the body's file to the disk and closes it; false (with the reason kept) when that fails.
bool CloseBodyFile(HttpTransfer& t) {
    // Taking the pointer out of the transfer keeps Release from closing the file again. The caller
    // makes sure it is not null.
    std::FILE* file = std::exchange(t.file, nullptr);
    bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    if (!ok) t.writeError = std::strerror(errno);
    // fclose stands on the left so that it runs even after a failed flush.
    ok = std::fclose(file) == 0 && ok;
    if (!ok && t.writeError.empty()) t.writeError = std::strerror(errno);
    return ok;
}

std::string OriginText(const HttpOrigin& origin) {
    return origin.scheme + "://" + origin.host + ":" + std::to_string(origin.port);
}

std::string Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Curl passes one complete header line per call, including the status line and the blank line at
// the end, so no line has to be pieced together.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim 100): only the last one counts.
        t.response.headers.clear();
        RestartBody(t);
        t.progress = HttpProgress{};
    } else if (line == "\r\n" || line == "\n") {
        // The blank line ends the headers, so a length sent by the server is known by now; curl
        // reports -1 when there was none.
        curl_off_t length = -1;
        if (Curl().easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            t.progress.total = length;
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        t.response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return n;
}

// Joins the fields in their given order: (a, 1) and (b, 2) give a=1&b=2. Encoding name and value
// separately keeps an & inside a value from reading as a separator.
std::string EncodeForm(const HttpFields& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.empty()) encoded += '&';
        encoded += PercentEncode(name);
        encoded += '=';
        encoded += PercentEncode(value);
    }
    return encoded;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Sets every option of one request; returns false when libcurl refuses one.
bool Configure(HttpTransfer& t, const HttpRequest& request) {
    CURL* e = t.easy;
    bool ok = true;
    // After the first refused option the remaining ones are skipped and ok stays false. Curl
    // copies string options, so passing the c_str() of a temporary is fine.
    auto set = [&](CURLoption option, auto value) {
        ok = ok && Curl().easy_setopt(e, option, value) == CURLE_OK;
    };
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // Another origin is refused in FollowWithinOrigin; curl follows only where any origin is allowed.
    const bool fromHttps = OriginOf(request.url).value_or(HttpOrigin{}).scheme == "https";
    set(CURLOPT_REDIR_PROTOCOLS_STR, fromHttps ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, request.redirects == HttpRequest::Redirects::AnyOrigin ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, request.maxRedirects);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT_MS, request.timeoutMs);
    // Averaging under one byte a second for this many seconds ends the transfer as timed out. At
    // zero or below, curl's default stays: no stall check.
    if (request.stallSeconds > 0) {
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    }
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_USERAGENT, (std::string("gaprush/") + build::kVersion).c_str());
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    set(CURLOPT_WRITEFUNCTION, OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));

    // Without an empty Expect, curl waits up to a second for "100 Continue" before large bodies.
    t.headerList = Curl().slist_append(t.headerList, "Expect:");
    for (const auto& [name, value] : request.headers)
        t.headerList = Curl().slist_append(t.headerList, (name + ": " + value).c_str());

    // A non-empty content type selects the raw body, otherwise the form is encoded. The local
    // string ends with this block, so curl must take its own copy, and setting the post fields is
    // also what makes the request a POST.
    if (request.method == HttpRequest::Method::Post) {
        std::string body;
        if (!request.contentType.empty()) {
            body = request.body;
            t.headerList =
                Curl().slist_append(t.headerList, ("Content-Type: " + request.contentType).c_str());
        } else {
            body = EncodeForm(request.form);
        }
        // The size first, so bytes after a NUL are copied too.
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        set(CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    set(CURLOPT_HTTPHEADER, t.headerList);
    return ok && t.headerList;
}

void DeliverOne(HttpTransfer& t) {
    if (t.state != State::Done) return;  // cancelled by an earlier callback of this Poll
    // Closing the state and moving the callback out come before the call, so a callback may cancel
    // or destroy its own handle: HttpHandle::Cancel clears onDone, which would otherwise be the
    // function still running. Exceptions stop here so that the other ready transfers are still
    // delivered.
    t.state = State::Closed;
    Net::Callback callback = std::move(t.onDone);
    t.onDone = nullptr;
    if (!callback) return;
    try {
        callback(t.response);
    } catch (const std::exception& e) {
        Log::Exception("[Net] request callback", e);
    } catch (...) {
        Log::Error("[Net] request callback: unknown exception");
    }
}

}  // namespace

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, HttpFields fields) {
    HttpRequest request;
    request.method = Method::Post;
    request.url = std::move(url);
    request.form = std::move(fields);
    return request;
}

HttpRequest HttpRequest::PostBody(std::string url, std::string body, std::string contentType) {
    HttpRequest request;
    request.method = Method::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    // Configure takes an empty content type to mean a form, so a raw body needs some type here.
    request.contentType = contentType.empty() ? "application/octet-stream" : std::move(contentType);
    return request;
}

std::string HttpRequest::Address(std::string_view base, std::string_view path) {
    if (base.empty()) return {};
    std::string url(base);
    if (url.ends_with('/') && path.starts_with('/')) url.pop_back();
    url += path;
    return url;
}

std::optional<HttpOrigin> OriginOf(std::string_view url) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    HttpOrigin origin;
    origin.scheme = lower(url.substr(0, schemeEnd));
    if (origin.scheme == "http") {
        origin.port = 80;
    } else if (origin.scheme == "https") {
        origin.port = 443;
    } else {
        return std::nullopt;
    }
    std::string_view authority = url.substr(schemeEnd + 3);
    // The authority ends at the first slash, question mark or hash; with none of them
    // find_first_of gives npos and substr keeps everything.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    // A bracketed IPv6 host contains colons itself, so the port is looked for after the closing
    // bracket: "[::1]:8080" gives host "[::1]" and port 8080.
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
        if (!port.empty() && !port.starts_with(':')) return std::nullopt;
        if (!port.empty()) port.remove_prefix(1);
    } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    origin.host = lower(host);
    if (!port.empty()) {
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), origin.port);
        if (ec != std::errc() || end != port.data() + port.size() || origin.port <= 0 || origin.port > 65535)
            return std::nullopt;
    }
    return origin;
}

// The first match wins. An absent header and one with an empty value both give an empty string.
std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return {};
}

HttpHandle& HttpHandle::operator=(HttpHandle&& other) noexcept {
    if (this != &other) {
        // The request this handle owned is cancelled before the new one is taken over; the self
        // check keeps x = std::move(x) from cancelling its own.
        Cancel();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

HttpHandle::~HttpHandle() {
    Cancel();
}

bool HttpHandle::Pending() const {
    // A transfer that is Done but not yet delivered still counts as pending.
    return transfer_ && transfer_->state != State::Closed;
}

HttpProgress HttpHandle::Progress() const {
    return transfer_ ? transfer_->progress : HttpProgress{};
}

void HttpHandle::Cancel() {
    if (!transfer_) return;
    // Moving the pointer to a local empties the handle and keeps the transfer alive while
    // Net::Cancel drops the list's share.
    auto transfer = std::move(transfer_);
    if (transfer->net) transfer->net->Cancel(*transfer);  // still listed: running or failed early
    transfer->state = State::Closed;
    transfer->onDone = nullptr;
}

Net::Net() = default;

// Handles may outlive the Net, so each transfer is detached and closed without its callback being
// called. Easy handles leave the multi before either is cleaned up.
Net::~Net() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& t : transfers_) {
        if (t->easy && multi) Curl().multi_remove_handle(multi, t->easy);
        t->Release();
        t->net = nullptr;
        t->state = State::Closed;
        t->onDone = nullptr;
    }
    transfers_.clear();
    if (multi) Curl().multi_cleanup(multi);
}

Net& Net::Main() {
    static Net net;
    return net;
}

HttpHandle Net::Send(HttpRequest request, Callback onDone) {
    auto t = std::make_shared<HttpTransfer>();
    t->net = this;
    t->onDone = std::move(onDone);
    t->maxBodyBytes = request.maxBodyBytes;
    t->redirects = request.redirects;
    t->redirectsLeft = request.maxRedirects;
    t->isPost = request.method == HttpRequest::Method::Post;
    // Listed before anything can fail, so every early failure below is also delivered by
    // PollTransfers and the callback never runs inside Send.
    transfers_.push_back(t);

    if (request.url.empty()) {
        t->Fail(HttpError::Offline, "Offline: no server address");
        return HttpHandle(t);
    }
    if (!request.bodyFile.empty()) {
        t->filePath = request.bodyFile;
        // Opening with "wb" empties an existing file at once, before the request has started.
        t->file = std::fopen(request.bodyFile.c_str(), "wb");
        if (!t->file) {
            t->Fail(HttpError::Transport,
                    "Cannot write " + request.bodyFile.string() + ": " + std::strerror(errno));
            return HttpHandle(t);
        }
        // Unbuffered, so the bytes counted as received are the bytes in the file: a reader of a download
        // in progress (or of one cut short) never finds less than its progress says.
        std::setvbuf(t->file, nullptr, _IONBF, 0);
    }
    if (std::string why; !OpenCurl(why)) {
        t->Fail(HttpError::Transport, "Cannot start the request: " + why);
        return HttpHandle(t);
    }
    if (!multi_) multi_ = Curl().multi_init();
    t->easy = Curl().easy_init();
    if (!multi_ || !t->easy || !Configure(*t, request) ||
        Curl().multi_add_handle(static_cast<CURLM*>(multi_), t->easy) != CURLM_OK) {
        // Leaves easy null, so PollTransfers sees a failed transfer to deliver and not a running
        // one.
        t->Release();
        t->Fail(HttpError::Transport, "Cannot start the request");
    }
    return HttpHandle(t);
}

// The caller must hold its own shared_ptr, because erasing the list's entry could otherwise
// destroy the transfer behind this reference.
void Net::Cancel(HttpTransfer& transfer) {
    if (transfer.easy && multi_) Curl().multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    transfer.Release();
    transfer.net = nullptr;
    std::erase_if(transfers_, [&](const auto& t) { return t.get() == &transfer; });
}

// True means the same easy handle is running again at the next address. False means either that
// this answer stands as final or that following failed; Finish tells them apart by the Done state.
bool Net::FollowWithinOrigin(HttpTransfer& t, long status) {
    if (t.redirects != HttpRequest::Redirects::SameOrigin) return false;
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return false;
    char* location = nullptr;
    char* current = nullptr;
    Curl().easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    Curl().easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
    if (!location || !current) return false;
    // Copied because curl owns the text behind location, and the handle is changed before the
    // address is used.
    const std::string next(location);
    const auto from = OriginOf(current);
    const auto to = OriginOf(next);
    if (!from || !to || !(*from == *to)) {
        // Only the origin is logged: the rest of the address may carry a token.
        Log::Warning("[Net] a redirect to another origin was not followed" +
                     (to ? " (" + OriginText(*to) + ")" : std::string()));
        return false;
    }
    // With maxRedirects 2 the counter reads 2, then 1, and both are followed; the third redirect
    // reads 0 and fails.
    if (t.redirectsLeft-- <= 0) {
        t.Fail(HttpError::Transport, "Too many redirects");
        return false;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    // A finished easy handle starts again only after being removed from the multi and added anew.
    // Its other options stay as Configure set them.
    Curl().multi_remove_handle(multi, t.easy);
    bool ok = Curl().easy_setopt(t.easy, CURLOPT_URL, next.c_str()) == CURLE_OK;
    // As browsers (and curl) do: a 303, and a 301 or 302 after a POST, continue as a GET.
    if (ok && t.isPost && (status == 301 || status == 302 || status == 303)) {
        ok = Curl().easy_setopt(t.easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
        t.isPost = false;
    }
    // Leftovers from the previous answer must not explain a later failure.
    t.tooLarge = false;
    t.errorBuffer[0] = '\0';
    if (ok && Curl().multi_add_handle(multi, t.easy) == CURLM_OK) return true;
    t.Fail(HttpError::Transport, "Cannot follow the redirect");
    return false;
}

// Settles one transfer that curl reports finished. False means it goes on with a redirect and must
// stay listed; true means its response is ready and its curl handles and file are released.
bool Net::Finish(HttpTransfer& t, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK && FollowWithinOrigin(t, status)) return false;
    if (t.state == State::Done) {
        // Failed while following a redirect.
    } else if (code == CURLE_OK && t.file && !CloseBodyFile(t)) {
        t.Fail(HttpError::Transport, "Cannot write " + t.filePath.string() + ": " + t.writeError);
    } else if (code == CURLE_OK) {
        // ok says that an answer arrived in full, not that the server agreed: a 404 has ok true
        // and status 404.
        t.response.ok = true;
        t.response.status = status;
        t.state = State::Done;
    } else if (code == CURLE_WRITE_ERROR && !t.writeError.empty()) {
        t.Fail(HttpError::Transport, "Cannot write " + t.filePath.string() + ": " + t.writeError);
    } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.tooLarge)) {
        // Curl itself refuses a body whose announced length is over the limit; tooLarge covers one
        // that OnBody found too long while counting.
        t.Fail(HttpError::TooLarge, "Response larger than " + std::to_string(t.maxBodyBytes) + " bytes");
    } else {
        std::string text = t.errorBuffer[0] ? t.errorBuffer : Curl().easy_strerror(code);
        t.Fail(code == CURLE_OPERATION_TIMEDOUT ? HttpError::TimedOut : HttpError::Transport,
               std::move(text));
    }
    // Set again here because Fail resets the response, status included.
    t.response.status = status;
    Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    t.Release();
    return true;
}

void Net::PollTransfers() {
    std::vector<std::shared_ptr<HttpTransfer>> ready;
    bool running = false;
    // Transfers already Done have no easy handle, so curl cannot report them below and none enters
    // ready twice.
    for (const auto& t : transfers_) {
        if (t->state == State::Done) ready.push_back(t);  // failed before it started
        running = running || t->easy;
    }
    if (running) {
        auto* multi = static_cast<CURLM*>(multi_);
        int stillRunning = 0;
        Curl().multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* user = nullptr;
            Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
            // The pointer from curl is only compared with the listed transfers, and the match
            // supplies the shared_ptr that ready needs.
            auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [&](const auto& t) { return t.get() == user; });
            if (it == transfers_.end()) continue;
            if (Finish(**it, msg->data.result)) ready.push_back(*it);
        }
    }
    // All ready transfers leave the list before the first callback runs, so callbacks may call
    // Send or cancel other requests without disturbing a loop over transfers_.
    for (const auto& t : ready) {
        t->net = nullptr;
        std::erase(transfers_, t);
    }
    // ready keeps each transfer alive through its callback, even when the callback destroys the
    // handle. One cancelled by an earlier callback is Closed by now and is skipped.
    for (const auto& t : ready) DeliverOne(*t);
}

}  // namespace eng
