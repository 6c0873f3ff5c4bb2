#include "engine/fs/FileGenerations.h"

#include <unistd.h>

#include <map>

#include "engine/crypto/Crypto.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

using State = FileGenerations::Generation::State;

std::string Digest(std::string_view text) {
    auto digest = crypto::Sha256Hex(text);
    return digest ? *digest : std::string();
}

bool IsHexDigest(std::string_view line) {
    if (line.size() != 64) return false;
    for (char c : line) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The digest file: one digest per line, then a last line with the digest of the lines above it, so a
// digest file damaged on the disk is told apart from generations damaged on the disk.
std::string DigestFileText(const std::set<std::string>& digests) {
    std::string body;
    for (const auto& digest : digests) body += digest + "\n";
    return body + Digest(body) + "\n";
}

std::optional<std::set<std::string>> ParseDigestFile(std::string_view text) {
    if (text.size() < 65 || text.back() != '\n') return std::nullopt;
    const size_t lastStart = text.rfind('\n', text.size() - 2) + 1;  // npos + 1 == 0
    const std::string_view body = text.substr(0, lastStart);
    if (body.empty() || text.substr(lastStart, text.size() - lastStart - 1) != Digest(body))
        return std::nullopt;
    std::set<std::string> digests;
    for (size_t at = 0; at < body.size();) {
        const size_t end = body.find('\n', at);
        const std::string_view line = body.substr(at, end - at);
        if (!IsHexDigest(line)) return std::nullopt;
        digests.emplace(line);
        at = end + 1;
    }
    return digests;
}

// What was last said about each file, so a condition that lasts is logged once, not at every attempt.
std::map<std::string, std::string, std::less<>>& Said() {
    static std::map<std::string, std::string, std::less<>> said;
    return said;
}

}  // namespace

FileGenerations::FileGenerations(fs::path file, std::string logPrefix, Check check)
    : file_(std::move(file)), logPrefix_(std::move(logPrefix)), check_(std::move(check)) {}

fs::path FileGenerations::Backup() const {
    return fs::path(file_.string() + ".bak");
}
fs::path FileGenerations::Digests() const {
    return fs::path(file_.string() + ".sum");
}

bool FileGenerations::AnyGenerationThere() const {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file_, ec)) || fs::exists(fs::symlink_status(Backup(), ec));
}

FileGenerations::KnownDigests FileGenerations::LoadDigests() const {
    KnownDigests known;
    ReadOutcome read = ReadWholeFile(Digests());
    if (read.status == ReadStatus::Missing) return known;
    auto digests = read.status == ReadStatus::Ok ? ParseDigestFile(read.bytes) : std::nullopt;
    if (!digests) {
        // Logged by the caller that acts on it (Load); the next save writes a good one.
        return known;
    }
    known.known = true;
    known.digests = std::move(*digests);
    return known;
}

FileGenerations::Generation FileGenerations::Inspect(const fs::path& which, const KnownDigests& known) const {
    Generation generation;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(which, ec))) return generation;
    generation.state = State::Damaged;
    ReadOutcome read = ReadWholeFile(which);
    if (read.status == ReadStatus::Missing) {
        generation.why = "is a symbolic link that leads to no file";
    } else if (read.status == ReadStatus::Failed) {
        generation.why = "cannot be read (" + read.error + ")";
    } else if (known.known && known.digests.contains(Digest(read.bytes))) {
        // Exactly the bytes the game wrote: no need to parse them again.
        generation.state = State::Good;
    } else if (auto why = check_(read.bytes)) {
        generation.why = std::move(*why);
    } else if (known.known) {
        generation.why = "is not what the game wrote (its digest is not in " + Digests().filename().string() +
                         ": changed on the disk)";
    } else {
        generation.state = State::Good;
    }
    if (generation.Good()) generation.text = std::move(read.bytes);
    return generation;
}

void FileGenerations::SayOnce(const std::string& line) {
    auto& said = Said();
    auto it = said.find(file_.string());
    if (it != said.end() && it->second == line) return;
    said.insert_or_assign(file_.string(), line);
    Log::Error(line);
}

bool FileGenerations::SetAside(const fs::path& which, const Generation& generation) {
    const std::string name = which.filename().string();
    std::string error;
    if (auto aside = AtomicFile::SetAside(which, "corrupt", &error)) {
        Log::Error(logPrefix_ + name + " " + generation.why + "; kept as " + aside->filename().string());
        return true;
    }
    SayOnce(logPrefix_ + name + " " + generation.why + " and cannot be kept aside (" + error +
            "); it is left in place and not written over");
    return false;
}

// The second name a backup gets before it is renamed into place; a writer killed in between leaves it,
// and it is only ever another name of a file that is still there.
fs::path FileGenerations::BackupStaging() const {
    return file_.parent_path() / ("." + Backup().filename().string() + ".tmp.link");
}

std::optional<std::string> FileGenerations::Load() {
    ::unlink(BackupStaging().c_str());
    const KnownDigests known = LoadDigests();
    std::error_code ec;
    if (!known.known && fs::exists(fs::symlink_status(Digests(), ec)))
        Log::Warning(logPrefix_ + Digests().filename().string() +
                     " is damaged; the saved files are checked by their form alone until the next save");

    Generation current = Inspect(file_, known);
    if (current.Good()) return std::move(current.text);
    if (current.state == State::Damaged) SetAside(file_, current);

    Generation backup = Inspect(Backup(), known);
    if (backup.state == State::Missing) return std::nullopt;
    const std::string backupName = Backup().filename().string();
    if (current.state == State::Missing) Log::Error(logPrefix_ + file_.filename().string() + " is missing");
    if (!backup.Good()) {
        SetAside(Backup(), backup);
        return std::nullopt;
    }
    Log::Warning(logPrefix_ + "using the previous save from " + backupName);
    return std::move(backup.text);
}

FileResult FileGenerations::RecordDigests(const std::set<std::string>& digests) {
    return AtomicFile::Write(Digests(), DigestFileText(digests));
}

// The current generation becomes the backup. A hard link shares the bytes (the new file is written to a
// new inode and renamed over the name, so the linked one never changes); where links are not supported
// the content is copied.
FileResult FileGenerations::KeepAsBackup(const std::string& currentText) {
    const fs::path backup = Backup();
    const fs::path staging = BackupStaging();
    ::unlink(staging.c_str());
    if (::link(file_.c_str(), staging.c_str()) == 0) {
        const bool renamed = ::rename(staging.c_str(), backup.c_str()) == 0;
        // rename() leaves both names when they already were links to one file (a writer killed earlier).
        ::unlink(staging.c_str());
        if (renamed) return {};
    }
    return AtomicFile::Write(backup, currentText);
}

FileResult FileGenerations::Save(std::string_view text) {
    const KnownDigests known = LoadDigests();
    Generation current = Inspect(file_, known);
    // Nothing changed since the last write (a quit right after a save): the backup keeps the generation
    // before it.
    if (current.Good() && current.text == text && known.known) return {};
    if (current.state == State::Damaged && !SetAside(file_, current))
        return FileResult::Fail(file_.filename().string() + " " + current.why + " and is kept in place");
    Generation backup = Inspect(Backup(), known);
    if (backup.state == State::Damaged && !SetAside(Backup(), backup))
        return FileResult::Fail(Backup().filename().string() + " " + backup.why + " and is kept in place");

    std::set<std::string> digests{Digest(text)};
    if (current.Good()) digests.insert(Digest(current.text));
    if (backup.Good()) digests.insert(Digest(backup.text));
    if (auto recorded = RecordDigests(digests); !recorded) return recorded;
    if (current.Good() && current.text != text) {
        if (auto kept = KeepAsBackup(current.text); !kept)
            Log::Warning(logPrefix_ + "cannot keep the previous save as backup: " + kept.error);
    }
    FileResult written = AtomicFile::Write(file_, text);
    if (written) Said().erase(file_.string());
    return written;
}

}  // namespace eng
