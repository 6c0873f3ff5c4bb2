// While it lives, file permissions apply to this process even when it runs as root: the capabilities
// that let root read and write any file are dropped from the effective set (and restored afterwards),
// so a file with mode 000 really cannot be read. A test of what the game does with an unreadable file
// holds one of these.
#pragma once

namespace testsupport {

class NoPermissionOverride {
  public:
    NoPermissionOverride();
    ~NoPermissionOverride();
    NoPermissionOverride(const NoPermissionOverride&) = delete;
    NoPermissionOverride& operator=(const NoPermissionOverride&) = delete;

  private:
    bool dropped_ = false;
    unsigned effective_[2] = {0, 0};
};

}  // namespace testsupport
