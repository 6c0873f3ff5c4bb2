/*
 * Runs the HTTP client against a loopback server in the same process and compares what the two
 * sides saw. Requests start with net.Send, and their callbacks run from net.Poll on the test's own
 * thread, so a test has to keep polling until its callback has left a mark. The server's handlers
 * run on other threads: the posted form or body reaches the test through a record guarded by a
 * mutex, and a gate holds one download at its half until the test lets it go on. Separate tests
 * cover how origins are compared and a handle that outlives its client.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;
using eng::HttpError;
using eng::HttpFields;
using eng::HttpRequest;
using eng::HttpResponse;
using testsupport::LoopbackHttpServer;

namespace {

constexpr size_t kMiB = 1u << 20;

// Polls like the frame loop does until `done` holds or the time is up.
template <class Pred>
bool PollUntil(eng::Net& net, Pred done, std::chrono::milliseconds limit = 5000ms) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock and before the first Poll. One that already holds
    // returns true without polling, and one met by the last Poll still counts even if the limit
    // ran out during the sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        net.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Sends one request and waits for its answer.
HttpResponse Fetch(eng::Net& net, HttpRequest request) {
    std::optional<HttpResponse> answer;
    // The handle has to stay in a local while polling, because dropping it cancels the request. It
    // is declared after answer and so destroyed first: if the wait runs out, the request is
    // withdrawn before the variable its callback writes to is gone.
    auto handle = net.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(PollUntil(net, [&] { return answer.has_value(); }));
    // A wait that ran out has already been recorded as a failure above; the default response lets
    // the calling test go on to its own checks instead of reading an empty optional.
    return answer.value_or(HttpResponse{});
}

// What the server saw of the last request.
struct Seen {
    // Held by the handler while it writes and by a test while it reads, since the two are on
    // different threads.
    std::mutex mutex;
    std::multimap<std::string, std::string> params;
    std::string body;
    std::string contentType;
    bool hadExpect = false;
};

std::string Bytes(size_t n) {
    std::string bytes(n, '\0');
    // 7 and 251 share no factor, so the pattern runs through all values from 0 to 250 before it
    // repeats: index 35 gives 245, index 36 gives 252 % 251 = 1. It contains zero bytes and bytes
    // above 127, and its period of 251 does not line up with power-of-two buffers, so a lost or
    // repeated block changes the content.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

class NetTest : public testing::Test {
  protected:
    Seen seen;
    // Declared after seen because the handlers write into it: members are destroyed in reverse
    // order, so the record outlives the server. Each test gets its own fixture object, so nothing
    // recorded by one test is visible to the next.
    LoopbackHttpServer server{[this](httplib::Server& s, LoopbackHttpServer& self) {
        s.Post("/record", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(seen.mutex);
            seen.params = req.params;
            seen.body = req.body;
            seen.contentType = req.get_header_value("Content-Type");
            seen.hadExpect = req.has_header("Expect");
            res.set_header("X-Reply", "yes");
            res.set_content("thanks", "text/plain");
        });
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "hello");
            res.set_content("hello world", "text/plain");
        });
        s.Get("/slow", [&self](const httplib::Request&, httplib::Response& res) {
            // Ten seconds is longer than the time-outs used with this path and longer than the 5 s
            // PollUntil waits by default, so a client that does not give up shows as a failed
            // wait.
            self.Hold(10s);
            res.set_content("late", "text/plain");
        });
        s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write(std::string(100, 'x').data(), 100);
                return false;  // the connection drops with 900 bytes owed
            });
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kMiB, 'b'), "application/octet-stream");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length is announced, so the client can find this answer too large only by
            // counting what arrives. The offset is the number of bytes written so far: sixteen
            // chunks of 64 KiB bring it to kMiB, and the call after that ends the body.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= kMiB) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(64 * 1024, 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        // Points back at itself, so a client that follows it finishes only by limiting the number
        // of redirects.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Redirects: within this origin, and to whatever address the test asks for in "to".
        s.Post("/moved",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/record", 307); });
        s.Post("/see-other",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello", 303); });
        s.Post("/away", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"), 307);
        });
        s.Get("/away", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"), 302);
        });
        // Sends half of a known length, then waits for the test to open the gate.
        s.Get("/gated", [&self](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kMiB, "application/octet-stream",
                                     [&self](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The test for equality works because the chunk size
                                         // divides the half: eight chunks of 65536 bytes make
                                         // exactly 524288. With a chunk size that steps over that
                                         // offset, the handler would never stop at the gate.
                                         if (offset == kMiB / 2 && !self.WaitForGate()) return false;
                                         std::string chunk(64 * 1024, 'g');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
    }};
    eng::Net net;  // goes first at the end: its kept-alive connections close before the server stops
};

TEST_F(NetTest, FormPostFieldsArriveIntact) {
    // The names and values hold characters that mean something in a form body. Sent unescaped, the
    // & in "odd&name=" would split the field in two, the + would be read as a space, and %20 would
    // be decoded once too often.
    eng::HttpFields fields{
        {"A", "Client.Report"},
        {"P", R"({"logs":[{"type":"open","sid":"ab"}],"time":17})"},
        {"odd&name=", "a b&c=d+e%20f"},
        {"name", "玩家 一号"},
        {"empty", ""},
    };
    HttpResponse r = Fetch(net, HttpRequest::PostForm(server.Url("/record"), fields));

    ASSERT_TRUE(r.IsSuccess()) << r.errorText;
    EXPECT_EQ(r.body, "thanks");
    EXPECT_EQ(r.Header("x-reply"), "yes");
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    // As multimaps the two sides compare equal whatever order the different names arrived in,
    // while a missing, extra or altered field still fails.
    std::multimap<std::string, std::string> expected(fields.begin(), fields.end());
    EXPECT_EQ(seen.params, expected);
}

TEST_F(NetTest, GetReportsStatusBodyAndHeaders) {
    HttpResponse hello = Fetch(net, HttpRequest::Get(server.Url("/hello")));
    ASSERT_TRUE(hello.IsSuccess()) << hello.errorText;
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hello world");
    EXPECT_EQ(hello.Header("X-REPLY"), "hello");
    EXPECT_EQ(hello.Header("Content-Length"), "11");

    // A 404 is an answer, not a transport failure: the caller sees the status.
    HttpResponse missing = Fetch(net, HttpRequest::Get(server.Url("/nothing-here")));
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(missing.error, HttpError::None);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.IsSuccess());
}

TEST_F(NetTest, RawBodyPostSendsBytesAsTheyAreWithoutWaitingForContinue) {
    std::string body = Bytes(2 * kMiB);  // over 1 MiB, where curl would otherwise ask for "100 Continue"
    auto request = HttpRequest::PostBody(server.Url("/record"), body, "application/x-patch");
    request.headers = {{"X-Extra", "1"}};
    request.timeoutMs = 3000;
    HttpResponse r = Fetch(net, request);

    ASSERT_TRUE(r.IsSuccess()) << r.errorText;
    std::lock_guard lock(seen.mutex);
    // The sizes are compared first, and the contents as a plain bool, so that a mismatch reports
    // two numbers and not two bodies of 2 MiB.
    EXPECT_EQ(seen.body.size(), body.size());
    EXPECT_TRUE(seen.body == body);
    EXPECT_EQ(seen.contentType, "application/x-patch");
    EXPECT_FALSE(seen.hadExpect);
}

TEST_F(NetTest, FailuresAreReportedAsTransportErrors) {
    struct Case {
        const char* name;
        std::string url;
        long timeoutMs;
        size_t maxBodyBytes;
        HttpError expected;
    };
    // Each row gives one way to fail and the error it must be reported as. The two capped rows
    // differ in when the size can be known: /big announces 1 MiB up front, /big-chunked only shows
    // it as data comes in. The empty address in the last row stands for being offline.
    const Case cases[] = {
        {"time-out", server.Url("/slow"), 200, HttpRequest::kDefaultMaxBodyBytes, HttpError::TimedOut},
        {"closed mid-answer", server.Url("/truncated"), 2000, HttpRequest::kDefaultMaxBodyBytes,
         HttpError::Transport},
        {"over the cap, length known", server.Url("/big"), 2000, 64 * 1024, HttpError::TooLarge},
        {"over the cap, chunked", server.Url("/big-chunked"), 2000, 64 * 1024, HttpError::TooLarge},
        {"refused", "http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/", 2000,
         HttpRequest::kDefaultMaxBodyBytes, HttpError::Transport},
        {"endless redirects", server.Url("/loop"), 2000, HttpRequest::kDefaultMaxBodyBytes,
         HttpError::Transport},
        {"not a web address", "file:///etc/hostname", 2000, HttpRequest::kDefaultMaxBodyBytes,
         HttpError::Transport},
        {"offline", "", 2000, HttpRequest::kDefaultMaxBodyBytes, HttpError::Offline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = HttpRequest::Get(c.url);
        request.timeoutMs = c.timeoutMs;
        request.maxBodyBytes = c.maxBodyBytes;
        HttpResponse r = Fetch(net, request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.expected) << r.errorText;
        EXPECT_FALSE(r.errorText.empty());
        // This covers the truncated row too, where 100 of the 1000 bytes were sent: a failed
        // request does not hand over a partial body.
        EXPECT_TRUE(r.body.empty());
        // Both capped rows use 64 * 1024 = 65536, so one text fits whether the length was
        // announced or counted.
        if (c.expected == HttpError::TooLarge) {
            EXPECT_EQ(r.errorText, "Response larger than 65536 bytes");
        }
    }
}

TEST_F(NetTest, AStalledTransferFailsEvenWithoutATimeOut) {
    auto request = HttpRequest::Get(server.Url("/slow"));
    // Zero switches off the limit on the whole request, which leaves only the stall limit to end
    // it. The held handler sends nothing, so a second without data is enough, and the result is
    // the same error as an ordinary time-out.
    request.timeoutMs = 0;
    request.stallSeconds = 1;  // the shortest curl measures
    HttpResponse r = Fetch(net, request);
    EXPECT_EQ(r.error, HttpError::TimedOut) << r.errorText;
}

TEST_F(NetTest, OfflineFailsOnTheNextPollNotInsideSend) {
    int calls = 0;
    // An empty base address makes the request offline. Even though the outcome is known at once,
    // the callback waits for Poll, so a caller can store the handle before its callback runs.
    auto handle = net.Send(HttpRequest::PostForm(HttpRequest::Address("", "/api"), {{"A", "x"}}),
                           [&](const HttpResponse& r) {
                               ++calls;
                               EXPECT_EQ(r.error, HttpError::Offline);
                           });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(handle.Pending());
    net.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.Pending());
    // The slash that ends the base and the one that starts the path become a single slash.
    EXPECT_EQ(HttpRequest::Address("http://h:1/", "/api"), "http://h:1/api");
}

TEST_F(NetTest, ProgressIsReadableWhileABigDownloadRuns) {
    std::optional<HttpResponse> answer;
    auto handle =
        net.Send(HttpRequest::Get(server.Url("/gated")), [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(PollUntil(net, [&] { return handle.Progress().received >= int64_t(kMiB / 2); }));

    // The server has sent exactly half and is waiting at the gate, so received stays at 524288 of
    // 1048576 and these checks cannot race with the end of the download.
    eng::HttpProgress half = handle.Progress();
    EXPECT_EQ(half.total, int64_t(kMiB));
    EXPECT_LT(half.received, half.total);
    EXPECT_TRUE(handle.Pending());
    EXPECT_FALSE(answer.has_value());

    server.OpenGate();
    ASSERT_TRUE(PollUntil(net, [&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->IsSuccess()) << answer->errorText;
    EXPECT_EQ(answer->body.size(), kMiB);
    EXPECT_EQ(handle.Progress().received, int64_t(kMiB));
}

TEST_F(NetTest, ABodyFileTakesTheAnswerInsteadOfMemory) {
    testsupport::TempFolder folder;
    HttpRequest request = HttpRequest::Get(server.Url("/gated"));
    request.bodyFile = folder / "download";
    std::optional<HttpResponse> answer;
    auto handle = net.Send(request, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(PollUntil(net, [&] { return handle.Progress().received >= int64_t(kMiB / 2); }));
    std::error_code ec;
    EXPECT_GE(std::filesystem::file_size(request.bodyFile, ec), kMiB / 2);
    // The transfer stands still at the gate, so the two numbers can be compared. They match only
    // if received bytes are written out to the file before they are counted as progress, not left
    // in a buffer.
    EXPECT_EQ(std::filesystem::file_size(request.bodyFile, ec), uint64_t(handle.Progress().received))
        << "every byte counted is in the file";

    server.OpenGate();
    ASSERT_TRUE(PollUntil(net, [&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->IsSuccess()) << answer->errorText;
    EXPECT_TRUE(answer->body.empty());
    EXPECT_EQ(eng::ReadWholeFile(request.bodyFile).bytes, std::string(kMiB, 'g'));

    // The cap holds for the file too, and a file that cannot be written fails the request.
    request = HttpRequest::Get(server.Url("/big-chunked"));
    request.bodyFile = folder / "capped";
    // The cap falls inside the server's second chunk (65536 < 100000 < 131072), so the transfer is
    // stopped after it has begun. A partial file may remain, but it must not grow past the cap.
    request.maxBodyBytes = 100000;
    EXPECT_EQ(Fetch(net, request).error, HttpError::TooLarge);
    EXPECT_LE(std::filesystem::file_size(request.bodyFile, ec), 100000u);
    request = HttpRequest::Get(server.Url("/hello"));
    // A folder cannot be opened as a file for writing, so the request fails although the server
    // would answer it.
    request.bodyFile = folder.Path();
    HttpResponse refused = Fetch(net, request);
    EXPECT_EQ(refused.error, HttpError::Transport);
    EXPECT_NE(refused.errorText.find("Cannot write"), std::string::npos) << refused.errorText;
}

TEST_F(NetTest, RedirectsAreFollowedWithinTheOriginOnly) {
    // Atomic because the other server's handler threads increment it while the test thread reads
    // it.
    std::atomic<int> elsewhereHits{0};
    LoopbackHttpServer elsewhere{[&](httplib::Server& s, LoopbackHttpServer&) {
        // This server is a local and stops before the fixture's net closes its kept-alive
        // connections. The short time-out limits how long an idle connection can delay that stop.
        s.set_keep_alive_timeout(1);
        s.Post("/steal", [&](const httplib::Request&, httplib::Response& res) {
            ++elsewhereHits;
            res.set_content("stolen", "text/plain");
        });
        s.Get("/picture", [&](const httplib::Request&, httplib::Response& res) {
            ++elsewhereHits;
            res.set_content("pixels", "image/png");
        });
    }};
    const HttpFields secret = {{"username", "mia"}, {"pwd", "canary-pw"}};

    // A 307 within the origin posts the same form again.
    HttpResponse moved = Fetch(net, HttpRequest::PostForm(server.Url("/moved"), secret));
    EXPECT_TRUE(moved.IsSuccess());
    EXPECT_EQ(moved.body, "thanks");
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.params.find("pwd")->second, "canary-pw");
    }
    // A 303 continues as a GET.
    EXPECT_EQ(Fetch(net, HttpRequest::PostForm(server.Url("/see-other"), secret)).body, "hello world");

    // Another origin (another port, or another host name for the same machine) is never sent the form:
    // the redirect itself is the answer.
    eng::LogCapture log;
    for (const std::string& to :
         {elsewhere.Url("/steal"), "http://localhost:" + std::to_string(server.Port()) + "/record"}) {
        HttpResponse away = Fetch(net, HttpRequest::PostForm(server.Url("/away?to=") + to, secret));
        // The exchange itself worked, so ok is true and the status is visible; IsSuccess is false
        // because a 307 is not a success status.
        EXPECT_TRUE(away.ok) << to;
        EXPECT_EQ(away.status, 307) << to;
        EXPECT_FALSE(away.IsSuccess());
    }
    EXPECT_EQ(elsewhereHits.load(), 0);
    EXPECT_TRUE(log.Contains("a redirect to another origin was not followed"));
    EXPECT_FALSE(log.Contains("canary-pw"));

    // A download that may come from anywhere follows it.
    HttpRequest download = HttpRequest::Get(server.Url("/away?to=") + elsewhere.Url("/picture"));
    download.redirects = HttpRequest::Redirects::AnyOrigin;
    EXPECT_EQ(Fetch(net, download).body, "pixels");
    EXPECT_EQ(elsewhereHits.load(), 1);
}

TEST(NetOrigin, SchemeHostAndPortMakeTheOrigin) {
    using eng::OriginOf;
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // A missing port counts as the scheme's default, 443 for https and 80 for http, and the case
    // of the host does not matter. Path, query, fragment and user info are left out: in the last
    // row evil.example stands before the @ and is only a user name, so the host is acct.example.
    const Case cases[] = {
        {"https://acct.example/login", "https://ACCT.example:443/other?x=1", true},
        {"http://acct.example/a", "http://acct.example:80#frag", true},
        {"http://user:pw@acct.example/a", "http://acct.example/b", true},
        {"http://[::1]:8080/a", "http://[::1]:8080/b", true},
        {"https://acct.example/login", "http://acct.example/login", false},
        {"https://acct.example/", "https://acct.example:8443/", false},
        {"https://acct.example/", "https://evil.example/", false},
        {"https://acct.example/", "https://acct.example.evil.example/", false},
        {"https://evil.example@acct.example/", "https://evil.example/", false},
    };
    for (const Case& c : cases) {
        auto a = OriginOf(c.a), b = OriginOf(c.b);
        // This has to stop the test before the next line, which dereferences both optionals.
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(*a == *b, c.same) << c.a << " " << c.b;
    }
    // In order: nothing at all, no scheme, two schemes other than http and https, no host, a port
    // above 65535, a port with a letter in it, and an IPv6 address without its closing bracket.
    for (const char* bad : {"", "acct.example/login", "ftp://acct.example/", "file:///etc/passwd", "http://",
                            "http://acct.example:99999/", "http://acct.example:8x/", "http://[::1/"})
        EXPECT_FALSE(OriginOf(bad)) << bad;
}

TEST_F(NetTest, CancelledOrDroppedRequestsNeverCallBack) {
    int calls = 0;
    // All the requests share this counter, so a single callback from any of them fails the test.
    auto count = [&](const HttpResponse&) { ++calls; };
    auto cancelled = net.Send(HttpRequest::Get(server.Url("/slow")), count);
    { auto dropped = net.Send(HttpRequest::Get(server.Url("/slow")), count); }
    { auto droppedOffline = net.Send(HttpRequest::Get(""), count); }
    // An offline request is answered on the next Poll, so this is where the dropped one would call
    // back if dropping had not withdrawn it.
    net.Poll();
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.Pending());
    EXPECT_EQ(net.PendingCount(), 0u);

    // A request that finishes while nobody owns it any more is just as silent.
    { auto dropped = net.Send(HttpRequest::Get(server.Url("/hello")), count); }
    // There is no condition to wait for when nothing should happen, so the loop polls for at least
    // 50 ms to give the answer time to arrive.
    for (int i = 0; i < 50; ++i) {
        net.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(NetTest, OwnerMayDropTheHandleInsideItsCallback) {
    struct Owner {
        eng::HttpHandle request;
        std::string got;
    } owner;
    owner.request = net.Send(HttpRequest::Get(server.Url("/hello")), [&owner](const HttpResponse& r) {
        // This drops the handle of the very request whose callback is running. The next line still
        // uses the captured owner and the response, so both the lambda and r have to stay alive
        // until the callback returns.
        owner.request = eng::HttpHandle{};  // the usual "done, forget it"
        owner.got = r.body;
    });
    ASSERT_TRUE(PollUntil(net, [&] { return !owner.got.empty(); }));
    EXPECT_EQ(owner.got, "hello world");
}

TEST_F(NetTest, DetachedRequestStillCallsBack) {
    bool called = false;
    // The handle is a temporary that ends with this statement, which would cancel the request;
    // Detach lets it run on without an owner.
    net.Send(HttpRequest::Get(server.Url("/hello")), [&](const HttpResponse& r) { called = r.IsSuccess(); })
        .Detach();
    EXPECT_TRUE(PollUntil(net, [&] { return called; }));
}

TEST_F(NetTest, AThrowingCallbackIsLoggedAndLaterRequestsStillWork) {
    eng::LogCapture log;
    auto first =
        net.Send(HttpRequest::Get(""), [](const HttpResponse&) { throw std::runtime_error("boom"); });
    // The exception must not leave Poll: it would skip the checks below and, in a frame loop,
    // reach code that has nothing to do with the request.
    net.Poll();
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(Fetch(net, HttpRequest::Get(server.Url("/hello"))).IsSuccess());
}

TEST(NetLifetime, HandleOutlivingItsNetIsHarmless) {
    // Declared outside the block so that it is still there when net has been destroyed. Pending
    // and Cancel then have to work without touching the object that is gone.
    eng::HttpHandle handle;
    int calls = 0;
    {
        eng::Net net;
        handle = net.Send(HttpRequest::Get("http://127.0.0.1:1/"), [&](const HttpResponse&) { ++calls; });
        net.Poll();
    }
    EXPECT_FALSE(handle.Pending());
    handle.Cancel();
    EXPECT_EQ(calls, 0);
}

}  // namespace
