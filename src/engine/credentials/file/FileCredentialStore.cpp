/*
 * Holds the credentials as a map in memory and mirrors it to one JSON file. Reads and changes go
 * through LoadOnce, which reads the file on first use, so later edits from outside are not
 * noticed. Set and Delete change a copy of the map, pass it to Save and adopt it only on success,
 * which keeps memory from running ahead of the disk. Nothing here locks, so one store must not be
 * used from several threads at once.
 */
#include "engine/credentials/file/FileCredentialStore.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace eng {
namespace {

constexpr const char* kTag = "[Credentials] ";

// A write may take fewer bytes than offered: if 60 of 100 go out, the next round offers the
// remaining 40. An interrupted call is repeated, and a result of zero counts as failure so the
// loop cannot spin forever.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own fsync to survive a power
// cut. Errors are ignored because the new file is already in place by then.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string ToJson(const std::map<std::string, std::string, std::less<>>& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : entries) {
        // Passing explicit lengths keeps the writer from stopping at a NUL byte inside a key.
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path file) : file_(std::move(file)) {}

void FileCredentialStore::LoadOnce() {
    if (loaded_) return;
    // Set before anything is read, so a failed load is not repeated and the store simply stays
    // empty.
    loaded_ = true;
    struct stat info {};
    if (::stat(file_.c_str(), &info) != 0) return;  // no file yet: an empty store
    // The mask picks the group and other bits: 0644 gives 044 and is tightened, 0600 gives 0 and
    // is left alone. Loading goes on even if chmod fails.
    if ((info.st_mode & 077) != 0) {
        if (::chmod(file_.c_str(), 0600) == 0)
            Log::Warning(std::string(kTag) + file_.filename().string() +
                         " was readable by others; set to 0600");
        else
            Log::Warning(std::string(kTag) + "cannot make " + file_.filename().string() +
                         " private: " + std::strerror(errno));
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) return KeepCorruptFile("cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();

    rapidjson::Document document;
    // The iterative parser keeps its stack on the heap, so deep nesting cannot exhaust the call
    // stack. Parsing stops after the first complete value, and text behind it is ignored.
    document.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(content.data(),
                                                                                       content.size());
    if (document.HasParseError() || !document.IsObject()) return KeepCorruptFile("is not a JSON object");
    // Filled separately so that a bad value halfway through leaves entries_ empty, not half
    // loaded. For a repeated name the first value wins, as emplace does not overwrite.
    Entries entries;
    for (const auto& member : document.GetObject()) {
        if (!member.value.IsString()) return KeepCorruptFile("holds a value that is not text");
        entries.emplace(std::string(member.name.GetString(), member.name.GetStringLength()),
                        std::string(member.value.GetString(), member.value.GetStringLength()));
    }
    entries_ = std::move(entries);
}

void FileCredentialStore::KeepCorruptFile(const char* reason) {
    std::string base = file_.string() + ".corrupt-" + std::to_string(Clock::UnixNow());
    std::filesystem::path aside = base;
    // A second bad file within the same second must not replace the first: after "corrupt-100"
    // come "corrupt-100-1" and "corrupt-100-2".
    for (int n = 1; std::filesystem::exists(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    std::string name = file_.filename().string();
    if (ec)
        Log::Error(std::string(kTag) + name + " " + reason + " and cannot be moved aside: " + ec.message());
    else
        Log::Error(std::string(kTag) + name + " " + reason + "; kept as " + aside.filename().string() +
                   ", starting with no saved credentials");
}

bool FileCredentialStore::Save(const Entries& entries) {
    std::error_code ec;
    std::filesystem::path folder = file_.parent_path();
    // The error code is not checked here; a folder that could not be made shows up as a failing
    // mkstemp.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // The temporary file sits beside the target because rename is atomic only within one file
    // system.
    std::string temp = file_.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());  // created 0600
    if (fd < 0) {
        Log::Error(std::string(kTag) + "cannot write " + file_.string() + ": " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, ToJson(entries)) && ::fsync(fd) == 0;
    // The close comes first in the expression so the descriptor is released even when an earlier
    // step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        Log::Error(std::string(kTag) + "cannot write " + file_.string() + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

std::optional<std::string> FileCredentialStore::Get(std::string_view key) {
    LoadOnce();
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

bool FileCredentialStore::Set(std::string_view key, std::string_view value) {
    if (value.find('\0') != std::string_view::npos) {
        Log::Warning(std::string(kTag) + "a value with a NUL byte cannot be stored");
        return false;
    }
    LoadOnce();
    Entries changed = entries_;
    changed[std::string(key)] = std::string(value);
    if (!Save(changed)) return false;
    entries_ = std::move(changed);
    return true;
}

bool FileCredentialStore::Delete(std::string_view key) {
    LoadOnce();
    auto it = entries_.find(key);
    // An absent key already meets the promise, so the file is not rewritten.
    if (it == entries_.end()) return true;
    Entries changed = entries_;
    changed.erase(std::string(key));
    if (!Save(changed)) return false;
    entries_ = std::move(changed);
    return true;
}

bool FileCredentialStore::Empty() {
    LoadOnce();
    return entries_.empty();
}

}  // namespace eng
