// A fresh, empty data folder for one test: the engine paths, the file store root and the process
// preferences all point into it while it lives (and no replacement read from another folder is served);
// afterwards they point back where they were and the folder is removed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ScratchDataDir {
  public:
    ScratchDataDir();
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& Path() const { return dir_; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
    // Names of the entries directly in `sub` (relative to the folder), sorted.
    std::vector<std::string> Entries(const std::string& sub = "") const;
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;

  private:
    std::filesystem::path dir_;
    std::filesystem::path previousDataDir_;
    std::filesystem::path previousPrefsFile_;
};

}  // namespace testsupport
