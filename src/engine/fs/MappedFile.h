// A whole file mapped read-only into memory: its bytes are read from the page cache on first touch
// instead of being copied up front, and pages nobody touches never become resident. Fonts (FreeType
// reads only the glyphs it draws) and raw atlas pages use it.
//
// LIMITATIONS: POSIX mmap; a file truncated by another process while mapped raises SIGBUS on access
// (the game maps only its own assets and system fonts); empty files map to an empty view.
// DEPENDENCIES: none beyond the C library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace eng {

class MappedFile {
  public:
    MappedFile() = default;
    // Maps `file`; on failure Bytes() is empty and Error() says why.
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool Mapped() const { return data_ != nullptr; }
    std::span<const uint8_t> Bytes() const { return {data_, size_}; }
    const std::string& Error() const { return error_; }

  private:
    void Release();
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::string error_;
};

}  // namespace eng
