#include "support/ScratchDataDir.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/fs/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/ResourceLoader.h"

namespace fs = std::filesystem;

namespace testsupport {

ScratchDataDir::ScratchDataDir()
    : previousDataDir_(eng::Paths::DataDir()), previousPrefsFile_(eng::Preferences::Main().File()) {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("gaprush-data-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Paths::SetDataDir(dir_);
    eng::resources::ClearReplacementCache();  // replacements read from another folder's Update/
    eng::Preferences::OpenMain(dir_ / "prefs.json");
}

ScratchDataDir::~ScratchDataDir() {
    eng::Paths::SetDataDir(previousDataDir_);
    eng::resources::ClearReplacementCache();
    // The store goes back to the earlier file before the folder goes: left pointing here, its unsaved
    // changes would be flushed by the next OpenMain and bring the removed folder back.
    eng::Preferences::OpenMain(previousPrefsFile_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::vector<std::string> ScratchDataDir::Entries(const std::string& sub) const {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_ / sub, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ScratchDataDir::WriteFile(const std::string& name, const std::string& bytes) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

std::string ScratchDataDir::ReadFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
