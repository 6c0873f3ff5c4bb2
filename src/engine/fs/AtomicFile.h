// Durable replacement of a whole file, so a crash or power cut leaves either the old or the new content,
// never a torn mix: the bytes go to a temporary file beside the target, are flushed to the disk, renamed
// over the target, and the folder is synced so the rename itself survives. Missing folders are created.
// Temporaries are named ".<name>.tmp.<pid>.<n>"; leftovers of a killed process are removed on the next
// write of the same target.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct FileResult {
    bool ok = true;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
    static FileResult Fail(std::string why) { return {false, std::move(why)}; }
};

class AtomicFile {
  public:
    // Replaces `target` with exactly `bytes`. On failure the target is untouched (or, when only the final
    // folder sync failed, already holds the new content) and no temporary is left behind.
    static FileResult Write(const std::filesystem::path& target, std::string_view bytes);

    // Puts an already written and synced file in place of `target` (both in the same folder) and syncs
    // the folder, so the rename survives too. On failure `target` is untouched.
    static FileResult Replace(const std::filesystem::path& written, const std::filesystem::path& target);

    // Moves a damaged file out of the way, keeping it for the player or a developer:
    // "<file>.<tag>-YYYYMMDD-HHMMSS" (UTC, with "-2", "-3"... if that name is taken). Returns the new path.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file,
                                                         std::string_view tag, std::string* error = nullptr);

    // Whether `name` is one of the temporaries this class writes for some target in the same folder.
    static bool IsTemporaryName(std::string_view name);
};

}  // namespace eng
