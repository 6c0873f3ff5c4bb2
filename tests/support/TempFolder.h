// A fresh folder under the system temporary folder, removed with everything in it at the end of a test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a file below the folder, creating its folders.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport
