/*
 * Replaces whole files durably and moves damaged ones aside. Write clears old temporaries, fills
 * and syncs a new one beside the target, then lets Replace rename it and sync the folder. Failures
 * come back as values carrying the errno text. Writes within one process must not overlap, since
 * they share a plain counter and the cleanup treats this process's own temporaries as leftovers.
 */
#include "engine/fs/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "engine/time/Clock.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

constexpr std::string_view kTempMarker = ".tmp.";

std::string Errno(std::string_view what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Parses the pid out of ".<name>.tmp.<pid>.<n>" for the given target name.
std::optional<pid_t> TempOwner(std::string_view entry, std::string_view targetName) {
    // For target "save", ".save.tmp.123.4" leaves "123.4" and yields 123; "123" with no dot after
    // it is rejected.
    const std::string prefix = "." + std::string(targetName) + std::string(kTempMarker);
    if (entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = entry.substr(prefix.size());
    long pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '.')
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// A killed writer leaves its temporary behind; one whose process is gone can never be finished.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& targetName) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        auto owner = TempOwner(entry, targetName);
        if (!owner) continue;
        // Signal 0 only tests whether the process exists. A failure other than ESRCH, such as
        // EPERM, means it may be alive, so its file stays. A file with our own pid comes from an
        // earlier call or a reused pid.
        const bool gone = *owner == getpid() || (kill(*owner, 0) != 0 && errno == ESRCH);
        if (gone) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may accept only part of the bytes, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

FileResult SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FileResult::Fail(Errno("cannot open folder", folder));
    int rc = ::fsync(fd);
    // Saved because close may overwrite errno; it is put back below for the message.
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the rename is then as durable as they allow.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        errno = err;
        return FileResult::Fail(Errno("cannot sync folder", folder));
    }
    return {};
}

// Second 0 gives "19700101-000000"; the fixed width makes names sort by time.
std::string UtcStamp(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

}  // namespace

// Looser than TempOwner: the marker may stand anywhere and no pid is checked.
bool AtomicFile::IsTemporaryName(std::string_view name) {
    return !name.empty() && name[0] == '.' && name.find(kTempMarker) != std::string_view::npos;
}

FileResult AtomicFile::Write(const fs::path& target, std::string_view bytes) {
    if (target.filename().empty()) return FileResult::Fail("no file name in " + target.string());
    // A bare file name has an empty parent path, which cannot be opened as a folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return FileResult::Fail("cannot create folder " + folder.string() + ": " + ec.message());

    const std::string name = target.filename().string();
    RemoveStaleTemporaries(folder, name);

    static unsigned counter = 0;
    const fs::path temp = folder / ("." + name + std::string(kTempMarker) + std::to_string(getpid()) + "." +
                                    std::to_string(++counter));
    // O_EXCL makes an existing name an error, so another writer's file is never overwritten.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FileResult::Fail(Errno("cannot create", temp));

    auto abandon = [&](std::string why) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileResult::Fail(std::move(why));
    };
    // The message is built before abandon runs, so its close and unlink cannot change the errno
    // reported.
    if (!WriteAll(fd, bytes)) return abandon(Errno("cannot write", temp));
    // The content must be on disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (::fsync(fd) != 0) return abandon(Errno("cannot sync", temp));
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return FileResult::Fail(Errno("cannot close", temp));
    }
    FileResult replaced = Replace(temp, target);
    // Replace can also fail after the rename, in the folder sync; the temporary is then already
    // the target and there is nothing to remove.
    if (!replaced && fs::exists(fs::symlink_status(temp, ec))) ::unlink(temp.c_str());
    return replaced;
}

FileResult AtomicFile::Replace(const fs::path& written, const fs::path& target) {
    if (::rename(written.c_str(), target.c_str()) != 0)
        return FileResult::Fail(Errno("cannot replace", target));
    return SyncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
}

std::optional<fs::path> AtomicFile::SetAside(const fs::path& file, std::string_view tag, std::string* error) {
    const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp(Clock::UnixNow());
    // The first try uses the plain stamp, later ones add "-2" up to "-999".
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path aside = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        // link + unlink rather than rename: a name that appeared meanwhile is never replaced.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else if (::rename(file.c_str(), aside.c_str()) != 0) {
            // Reached when link failed for a reason other than a taken name, for instance no hard
            // link support, and the plain rename failed too.
            if (error) *error = Errno("cannot move aside", file);
            return std::nullopt;
        }
        // The sync result is dropped: the file has already moved, so the caller gets its new path
        // either way.
        SyncFolder(aside.parent_path().empty() ? fs::path(".") : aside.parent_path());
        return aside;
    }
    if (error) *error = "no free name to move " + file.string() + " aside";
    return std::nullopt;
}

}  // namespace eng
