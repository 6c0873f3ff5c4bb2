// Opens web pages (review page, user centre, store page, password reset) in the player's browser by
// starting `xdg-open URL` with an argument vector: no shell ever sees the address. Only http:// and
// https:// addresses with a host and without spaces or control characters are handed over; anything
// else is refused with a log line. The launcher is injectable so tests record instead of spawning.
//
// A page that could not be opened is reported, so the player hears of it: the address was refused, the
// opener did not start, or it ended with a failure status (xdg-open exits 3 when it finds no browser and
// 4 when the browser failed). The opener is waited for on a thread of its own; Poll, on the main thread,
// hands each failure to the failure handler.
//
// What it cannot do: it cannot tell whether a browser that started actually showed the page, it does
// not open files or other schemes, and it logs only the scheme and host of an address, never its path
// or query (they may carry tokens).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Browser {
  public:
    // Starts argv[0] (looked up in PATH) with these arguments; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    Browser();  // xdg-open through SpawnWatched: a failure status is reported
    Browser(std::vector<std::string> command, Launcher launcher);
    // The opener is `command` started with SpawnWatched, its failure status reported.
    explicit Browser(std::vector<std::string> command);

    // The browser the game uses.
    static Browser& System();

    // The address goes last, as one argument, after `command`. False when refused or not started.
    bool Open(std::string_view url) const;

    // Runs once for each page that could not be opened, from Poll.
    void SetFailureHandler(std::function<void()> onFailed) { onFailed_ = std::move(onFailed); }
    // Hands the failures reported since the last call to the failure handler (the frame loop calls it).
    void Poll();

    void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void SetCommand(std::vector<std::string> command) { command_ = std::move(command); }

    static bool IsWebAddress(std::string_view url);
    // posix_spawnp in a new session with stdin from /dev/null; the child is reaped when it ends.
    static bool SpawnDetached(const std::vector<std::string>& argv);
    // The same, and `exited` gets the child's exit status (-1 when a signal ended it) on the thread that
    // waited for it.
    static bool SpawnWatched(const std::vector<std::string>& argv, std::function<void(int status)> exited);

  private:
    // Failures counted on any thread, taken on the main thread. Shared with the threads that wait for
    // openers, which may outlive the browser.
    struct Failures {
        std::mutex mutex;
        int count = 0;
        void Add();
        int Take();
    };

    std::vector<std::string> command_;
    Launcher launcher_;
    std::shared_ptr<Failures> failures_ = std::make_shared<Failures>();
    std::function<void()> onFailed_;
};

}  // namespace eng
