// One running game per data folder: an exclusive advisory lock on "<data>/gaprush.lock", held from
// start-up until the process ends. Two copies on one folder would each save over what the other saved;
// the second one finds the lock taken and leaves before it opens a file for writing.
//
// The kernel drops the lock when the process ends in any way (quit, crash, kill -9), so a stale lock
// file never keeps the game from starting; the file itself stays and is empty. Its descriptor is not
// inherited by programs the game starts (the browser).
// LIMITATIONS: advisory, so only other copies of the game respect it; on a network file system without
// flock support it may fail, and the game then runs without it (Failed()).
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class DataDirLock {
  public:
    static constexpr const char* kFileName = "gaprush.lock";

    // Tries once, without waiting; the folder must exist.
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool Held() const { return state_ == State::held; }
    // Another process holds the folder.
    bool Busy() const { return state_ == State::busy; }
    // The lock could not be tried (the file cannot be opened, no lock support); Error() says why.
    bool Failed() const { return state_ == State::failed; }
    const std::string& Error() const { return error_; }

  private:
    enum class State { held, busy, failed };
    State state_ = State::failed;
    int fd_ = -1;
    std::string error_;
};

}  // namespace eng
