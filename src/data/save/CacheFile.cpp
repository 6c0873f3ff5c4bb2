/*
 * Whole-file operations on names relative to the data folder. Each operation that takes a name
 * first has PathOf check it and join it to Root(), and gives false if the name is refused. The
 * filesystem calls here use their std::error_code forms, so a failing disk shows up as a result,
 * not as an exception. Clear takes no name and works on the root itself.
 */
#include "data/save/CacheFile.h"

#include "engine/fs/AtomicFile.h"
#include "engine/fs/Paths.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace KaloPlugin::Data {
namespace {

void LogFailure(std::string_view operation, std::string_view file, std::string_view why) {
    eng::Log::Error("[CacheFile] " + std::string(operation) + " \"" + std::string(file) +
                    "\": " + std::string(why));
}

// Names are relative to the root and may not climb out of it.
bool StaysInsideRoot(std::string_view file) {
    // The system's file calls end a name at its first zero byte, so the path opened would differ
    // from the one checked here.
    if (file.find('\0') != std::string_view::npos) return false;
    fs::path path{std::string(file)};
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Whole segments are compared: "a..b/c" passes, while "a/../b" is refused although it would
    // end up inside.
    for (const auto& segment : path) {
        if (segment == "..") return false;
    }
    return true;
}

}  // namespace

const std::string& CacheFile::Root() {
    // Taken again whenever the data folder moves (the command line's, a test's scratch folder).
    static fs::path rootOf;
    static std::string root;
    const fs::path& dataDir = eng::Paths::DataDir();
    if (root.empty() || dataDir != rootOf) {
        rootOf = dataDir;
        root = dataDir.string() + "/";
    }
    // Callers get a reference to the static string, so text they still hold changes when a later
    // call sees a moved data folder.
    return root;
}

std::optional<fs::path> CacheFile::PathOf(std::string_view file) {
    if (!StaysInsideRoot(file)) {
        eng::Log::Error("[CacheFile] refused \"" + std::string(file) +
                        "\": file names must stay inside the data folder");
        return std::nullopt;
    }
    return fs::path(Root() + std::string(file));
}

bool CacheFile::Read(std::string_view file, std::optional<std::string>& content) {
    content.reset();
    auto path = PathOf(file);
    if (!path) return false;
    eng::ReadOutcome read = eng::ReadWholeFile(*path);
    // Only a real read failure is logged; a file that is not there gives a quiet false.
    if (read.status == eng::ReadStatus::Failed) LogFailure("cannot read", file, read.error);
    if (read.status != eng::ReadStatus::Ok) return false;
    content = std::move(read.bytes);
    return true;
}

std::optional<std::string> CacheFile::Read(std::string_view file) {
    std::optional<std::string> content;
    Read(file, content);
    return content;
}

bool CacheFile::Save(std::string_view file, std::string_view content) {
    auto path = PathOf(file);
    if (!path) return false;
    auto written = eng::AtomicFile::Write(*path, content);
    if (!written) LogFailure("cannot save", file, written.error);
    return written.ok;
}

// The view carries the length, so zero bytes inside the data do not cut it short.
bool CacheFile::Save(std::string_view file, std::span<const uint8_t> bytes) {
    return Save(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool CacheFile::IsFileExist(std::string_view file) {
    auto path = PathOf(file);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool CacheFile::DeleteFile(std::string_view file) {
    auto path = PathOf(file);
    if (!path) return false;
    std::error_code ec;
    // Looks at a link itself, not its target: a dangling link still counts as there, and a link to
    // a folder is removed as a link.
    auto status = fs::symlink_status(*path, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        LogFailure("cannot delete", file, "it is a folder");
        return false;
    }
    fs::remove(*path, ec);
    if (ec) LogFailure("cannot delete", file, ec.message());
    // Judged by the error, not by what remove returns, so a file that vanished since the check
    // still counts as deleted.
    return !ec;
}

bool CacheFile::IsDirExist(std::string_view dir) {
    auto path = PathOf(dir);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

bool CacheFile::DeleteDir(std::string_view dir) {
    auto path = PathOf(dir);
    if (!path) return false;
    std::error_code ec;
    // A link to a folder is refused here, although IsDirExist follows it and says true.
    if (!fs::is_directory(fs::symlink_status(*path, ec))) {
        LogFailure("cannot delete folder", dir, "no such folder");
        return false;
    }
    fs::remove_all(*path, ec);
    // Some of the contents may already be gone when this fails.
    if (ec) LogFailure("cannot delete folder", dir, ec.message());
    return !ec;
}

void CacheFile::Clear() {
    std::error_code ec;
    fs::remove_all(fs::path(Root()), ec);
    fs::create_directories(fs::path(Root()), ec);
}

}  // namespace KaloPlugin::Data
