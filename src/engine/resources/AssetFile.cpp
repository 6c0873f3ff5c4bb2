/*
 * Loads one file into memory and sorts the result into bytes, absent, or failed with a message.
 * The file system is asked first, and its answer decides later whether a failed open is an error
 * or plain absence.
 */
#include "engine/resources/AssetFile.h"

#include <SDL_error.h>
#include <SDL_rwops.h>

#include <memory>

namespace eng::resources {
namespace {

struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

}  // namespace

ReadOutcome ReadAssetFile(const std::filesystem::path& file) {
    ReadOutcome out;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    const bool onFileSystem = std::filesystem::exists(status);
    if (onFileSystem && !std::filesystem::is_regular_file(status)) return out;
    // Tried even when the file system does not know the path, because a package entry is visible
    // to SDL but not to std::filesystem.
    std::unique_ptr<SDL_RWops, RwCloser> rw(SDL_RWFromFile(file.c_str(), "rb"));
    if (!rw) {
        if (onFileSystem) {
            out.status = ReadStatus::Failed;
            out.error = "cannot open " + file.string() + ": " + SDL_GetError();
        }
        return out;
    }
    // The size is known for files and APK entries alike; a short read is a failed one.
    const Sint64 size = SDL_RWsize(rw.get());
    if (size < 0) {
        out.status = ReadStatus::Failed;
        out.error = "cannot tell the size of " + file.string();
        return out;
    }
    out.bytes.resize(static_cast<size_t>(size));
    // A zero size skips the read, so an empty file ends as Ok with no bytes.
    if (size > 0 && SDL_RWread(rw.get(), out.bytes.data(), 1, out.bytes.size()) != out.bytes.size()) {
        out.status = ReadStatus::Failed;
        out.error = "cannot read " + file.string();
        out.bytes.clear();
        return out;
    }
    out.status = ReadStatus::Ok;
    return out;
}

}  // namespace eng::resources
