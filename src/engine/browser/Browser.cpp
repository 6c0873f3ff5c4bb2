/*
 * Opens a web page by checking its address, appending it to a command and having a launcher start
 * that command. With the command-only constructor, a detached thread waits for each child and
 * counts a failure status, while Open counts refusals and failed starts. Both add to one
 * mutex-guarded counter, which Poll empties into the failure handler, so the handler runs on the
 * thread that calls Poll.
 */
#include "engine/browser/Browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/log/Log.h"

extern char** environ;

namespace eng {
namespace {

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only `text` is lowered, so `prefix` must be given in lower case; the cast keeps
        // std::tolower defined for bytes above 0x7F.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// "https://host" of an address, for the log; the rest may carry a token.
std::string SchemeAndHost(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return {};
    // The search starts past "://" (index 8 for https), whose slashes would otherwise end the
    // result at once.
    size_t end = url.find_first_of("/?#", start + 3);
    return std::string(url.substr(0, end));
}

}  // namespace

Browser::Browser() : Browser(std::vector<std::string>{"xdg-open"}) {}

Browser::Browser(std::vector<std::string> command, Launcher launcher)
    : command_(std::move(command)), launcher_(std::move(launcher)) {}

Browser::Browser(std::vector<std::string> command) : command_(std::move(command)) {
    // Captures the shared counter and not `this`, so a waiting thread can still report after this
    // Browser is destroyed.
    launcher_ = [failures = failures_](const std::vector<std::string>& argv) {
        return SpawnWatched(argv, [failures, opener = argv.front()](int status) {
            if (status == 0) return;
            Log::Warning("[Browser] " + opener + " ended with status " + std::to_string(status) +
                         ": no browser showed the page");
            failures->Add();
        });
    };
}

void Browser::Failures::Add() {
    std::lock_guard lock(mutex);
    ++count;
}

int Browser::Failures::Take() {
    std::lock_guard lock(mutex);
    return std::exchange(count, 0);
}

void Browser::Poll() {
    // Take empties the counter and releases its lock before a handler runs, so a handler may call
    // Open again; a failure this adds waits for the next Poll.
    for (int n = failures_->Take(); n > 0; --n)
        if (onFailed_) onFailed_();
}

Browser& Browser::System() {
    static Browser browser;
    return browser;
}

bool Browser::IsWebAddress(std::string_view url) {
    size_t schemeLength;
    if (StartsWithIgnoreCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithIgnoreCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    for (unsigned char c : url) {
        // xdg-open splits some browser command lines at white space: a space could smuggle in an option.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    std::string_view rest = url.substr(schemeLength);
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    // Drops user information up to the last '@' so the test below sees the host: "user@:80" leaves
    // ":80", a port without a host, and is refused.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != ':';
}

bool Browser::Open(std::string_view url) const {
    if (!IsWebAddress(url)) {
        Log::Warning("[Browser] refused to open an address that is not a web page");
        failures_->Add();
        return false;
    }
    std::vector<std::string> argv = command_;
    argv.emplace_back(url);
    Log::Info("[Browser] opening " + SchemeAndHost(url));
    // An empty launcher counts as not started. SpawnWatched runs its callback only after a
    // successful start, so with it one page adds at most one failure.
    bool started = launcher_ && launcher_(argv);
    if (!started) {
        Log::Warning("[Browser] could not start " + (argv.empty() ? std::string("a browser") : argv[0]));
        failures_->Add();
    }
    return started;
}

bool Browser::SpawnDetached(const std::vector<std::string>& argv) {
    return SpawnWatched(argv, {});
}

bool Browser::SpawnWatched(const std::vector<std::string>& argv, std::function<void(int status)> exited) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow the strings of `argv`, which outlive the spawn call; the null added
    // after them marks the end of the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attributes);
    // Its own session: a Ctrl-C meant for the game does not close the player's browser.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        Log::Warning("[Browser] cannot start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    // Waits for the child so it leaves no zombie; it never touches the game (`exited` only records).
    std::thread([pid, exited = std::move(exited)] {
        int status = 0;
        // WIFEXITED is false for -1, so a failed wait reaches `exited` as -1, just like a death by
        // signal.
        if (::waitpid(pid, &status, 0) != pid) status = -1;
        if (exited) exited(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
    return true;
}

}  // namespace eng
