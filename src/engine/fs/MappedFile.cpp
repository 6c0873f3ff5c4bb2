/*
 * Maps a regular, non-empty file on construction and unmaps it when the object dies or is assigned
 * over. A failure is stored in error_ and leaves the view empty, so a mapping exists exactly when
 * data_ is set. Moves hand the mapping on, which gives it one owner at a time.
 */
#include "engine/fs/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace eng {

MappedFile::MappedFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = "not a regular file";
    } else if (info.st_size == 0) {
        // mmap rejects a length of zero, so this case must not reach it.
        error_ = "empty file";
    } else {
        void* at = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at == MAP_FAILED) {
            error_ = std::strerror(errno);
        } else {
            data_ = static_cast<const uint8_t*>(at);
            size_ = static_cast<size_t>(info.st_size);
        }
    }
    ::close(fd);  // the mapping keeps the file's pages reachable
}

MappedFile::~MappedFile() {
    Release();
}

// The source is left empty, so its destructor does not unmap the pages handed over.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      error_(std::move(other.error_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        error_ = std::move(other.error_);
    }
    return *this;
}

void MappedFile::Release() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace eng
