// Opens web pages (review page, user centre, store page, password reset) in the player's browser by
// starting `xdg-open URL` with an argument vector: no shell ever sees the address. Only http:// and
// https:// addresses with a host and without spaces or control characters are handed over; anything
// else is refused with a log line. The launcher is injectable so tests record instead of spawning.
//
// What it cannot do: it cannot tell whether a browser actually showed the page (xdg-open reports back
// nothing useful and is not waited for), it does not open files or other schemes, and it logs only the
// scheme and host of an address, never its path or query (they may carry tokens).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Browser {
public:
    // Starts argv[0] (looked up in PATH) with these arguments; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    Browser();  // xdg-open through SpawnDetached
    Browser(std::vector<std::string> command, Launcher launcher);

    // The browser the game uses.
    static Browser& System();

    // The address goes last, as one argument, after `command`. False when refused or not started.
    bool Open(std::string_view url) const;

    void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void SetCommand(std::vector<std::string> command) { command_ = std::move(command); }

    static bool IsWebAddress(std::string_view url);
    // posix_spawnp in a new session with stdin from /dev/null; the child is reaped when it ends.
    static bool SpawnDetached(const std::vector<std::string>& argv);

private:
    std::vector<std::string> command_;
    Launcher launcher_;
};

}  // namespace eng
