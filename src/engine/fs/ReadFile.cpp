/*
 * Checks what is at the path, then reads it piece by piece and reports the outcome as a status
 * with the content or a reason.
 */
#include "engine/fs/ReadFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng {

ReadOutcome ReadWholeFile(const std::filesystem::path& file) {
    ReadOutcome out;
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return out;
    if (!std::filesystem::is_regular_file(status)) {
        out.status = ReadStatus::Failed;
        out.error = "not a regular file";
        return out;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        // The file can vanish between the check and the open, which still counts as missing.
        out.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        out.error = std::strerror(errno);
        return out;
    }
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) out.bytes.append(buffer, n);
    if (std::ferror(f.get())) {
        out.status = ReadStatus::Failed;
        out.error = "read error";
        // Content read before the error is dropped, so a failed outcome carries no partial bytes.
        out.bytes.clear();
        return out;
    }
    out.status = ReadStatus::Ok;
    return out;
}

}  // namespace eng
