/*
 * Checks how web addresses are handed to an external opener program: which ones are accepted, what
 * arguments the program gets, what is logged and how failures come back. The address and log tests
 * put a Recorder in place of the launching step, so they start no program. The later tests launch
 * sh children or a program name that does not exist, and wait for results with a deadline. Open
 * answers at once whether the launch worked, while the failure handler is called later, from Poll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/browser/Browser.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"

namespace {

using Argv = std::vector<std::string>;

// The launcher lambda captures this, so a Recorder must stay where it was built: a copy would
// still record into the original. Returning true plays a launch that worked, which lets Open
// succeed.
struct Recorder {
    std::vector<Argv> calls;
    eng::Browser browser{{"xdg-open"}, [this](const Argv& argv) {
                             calls.push_back(argv);
                             return true;
                         }};
};

TEST(Browser, WebAddressesGoToXdgOpenAsOneArgument) {
    const std::string accepted[] = {
        "https://example.com/review",
        "HTTP://EXAMPLE.COM",
        "https://uc.example.com/user/my.html?data={\"appid\":\"a\",\"token\":\"t\",\"redirect\":false}",
        "https://x.test/?q=a;b|c&d=$(id)`id`'<>*",
        "http://[::1]:8080/",
    };
    for (const std::string& url : accepted) {
        SCOPED_TRACE(url);
        Recorder r;
        EXPECT_TRUE(r.browser.Open(url));
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0], (Argv{"xdg-open", url}));
    }
}

TEST(Browser, AnythingElseIsRefusedWithoutLaunching) {
    // Covers other schemes, a missing host, a leading dash, and blanks or control characters. The
    // last entry passes its length, 20 characters of address + NUL + x = 22, because a plain
    // literal would end at the NUL and leave an acceptable address.
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "ftp://example.com/",
        "https:example.com",
        "https://",
        "https:///path",
        "https://user@/path",
        "-https://example.com",
        "https://example.com/ --new-window",
        "https://example.com/\nrm -rf ~",
        std::string("https://example.com/\0x", 22),
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        Recorder r;
        eng::LogCapture log;
        EXPECT_FALSE(r.browser.Open(url));
        EXPECT_TRUE(r.calls.empty());
        EXPECT_TRUE(log.Contains("[Browser] refused"));
    }
}

TEST(Browser, LogShowsTheHostButNeverThePathOrQuery) {
    Recorder r;
    eng::LogCapture log;
    r.browser.Open("https://uc.example.com/user/my.html?data={\"token\":\"SECRET\"}");
    EXPECT_TRUE(log.Contains("https://uc.example.com"));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST(Browser, SpawnedProgramGetsShellMetacharactersVerbatim) {
    testsupport::TempFolder folder;
    // Open appends the address as the last argument. After sh -c and the script, the first
    // argument becomes $0 and the next $1, so the address is never part of the script text.
    // Renaming the .tmp file means the output is complete as soon as it exists.
    auto out = folder / "argument";
    // A recording stand-in for xdg-open: writes its one argument to a file ($0 is the file name).
    eng::Browser browser(
        {"sh", "-c", "printf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", out.string()},
        &eng::Browser::SpawnDetached);
    const std::string url = "https://x.test/?a=1;touch${IFS}pwned&b=$(id)|`id`'\"<>";
    ASSERT_TRUE(browser.Open(url));

    // Open does not wait for the child, so the test polls for its file. After five seconds it goes
    // on and the comparison fails, instead of hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), url);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(Browser, MissingProgramIsReportedNotThrown) {
    eng::LogCapture log;
    EXPECT_FALSE(eng::Browser::SpawnDetached({"gaprush-no-such-program-anywhere"}));
    EXPECT_FALSE(eng::Browser::SpawnDetached({}));
    eng::Browser browser({"gaprush-no-such-program-anywhere"}, &eng::Browser::SpawnDetached);
    EXPECT_FALSE(browser.Open("https://example.com/"));
    EXPECT_TRUE(log.Contains("cannot start gaprush-no-such-program-anywhere"));
}

// Every page that does not open reaches the failure handler, on the thread that polls: an opener that
// ends with a failure status (xdg-open's 3, no browser found), one that never starts, a refused address.
// An opener that succeeds reports nothing.
TEST(Browser, PagesThatDoNotOpenAreReportedFromPoll) {
    eng::LogCapture log;
    int failures = 0;
    // The count is shared by the browsers of this test, so wanted is a running total, not a number
    // per browser.
    auto pollUntil = [&](eng::Browser& browser, int wanted) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (failures < wanted && std::chrono::steady_clock::now() < deadline) {
            browser.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    eng::Browser noBrowser(std::vector<std::string>{"sh", "-c", "exit 3"});
    noBrowser.SetFailureHandler([&] { ++failures; });
    ASSERT_TRUE(noBrowser.Open("https://example.com/rate"));
    pollUntil(noBrowser, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains("ended with status 3"));

    eng::Browser missing(std::vector<std::string>{"gaprush-no-such-program-anywhere"});
    missing.SetFailureHandler([&] { ++failures; });
    EXPECT_FALSE(missing.Open("https://example.com/"));
    EXPECT_FALSE(missing.Open("file:///etc/passwd"));
    EXPECT_EQ(failures, 1) << "reported from Poll, not from Open";
    // Two failures are waiting, one launch that failed and one refused address; a single Poll
    // delivers both, taking the count from 1 to 3.
    missing.Poll();
    EXPECT_EQ(failures, 3);

    // A good opener, then a failing one: only the second is reported, once.
    testsupport::TempFolder folder;
    const auto done = folder / "done";
    eng::Browser good(std::vector<std::string>{"sh", "-c", "touch \"$0\"", done.string()});
    good.SetFailureHandler([&] { ++failures; });
    ASSERT_TRUE(good.Open("https://example.com/"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::filesystem::exists(done));
    good.SetCommand({"sh", "-c", "exit 4"});
    ASSERT_TRUE(good.Open("https://example.com/"));
    pollUntil(good, 4);
    // The failing opener took the total from 3 to 4; one more Poll must not report the same exit
    // again.
    good.Poll();
    EXPECT_EQ(failures, 4);
}

}  // namespace
