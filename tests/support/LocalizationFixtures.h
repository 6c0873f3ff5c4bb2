// Test helpers for localized lookups: a throw-away folder installed as the only asset folder and as the
// data folder (so only the test's own replacements count), a saved-and-restored environment variable,
// and a reset of the language and dictionary.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/fs/Paths.h"
#include "engine/resources/ResourceLoader.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"

namespace l10n_test {

class TempAssets {
  public:
    TempAssets() : saved_(eng::Paths::AssetDirs()), savedData_(eng::Paths::DataDir()) {
        root_ = std::filesystem::temp_directory_path() /
                ("gaprush-l10n-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(root_);
        eng::Paths::SetAssetDirs({root_});
        eng::Paths::SetDataDir(root_ / "data");  // no downloaded replacements from the real data folder
    }
    ~TempAssets() {
        eng::Paths::SetAssetDirs(saved_);
        eng::Paths::SetDataDir(savedData_);
        eng::resources::ClearReplacementCache();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& Root() const { return root_; }

  private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
    std::vector<std::filesystem::path> saved_;
    std::filesystem::path savedData_;
};

class ScopedEnv {
  public:
    // Sets (or, with nothing, removes) the variable until the end of the scope.
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Back to the state of a fresh start: no language, empty dictionary.
inline void ResetLocalization() {
    KaloPlugin::Localization::Localization::SetLanguage(KaloPlugin::Localization::LanguageEnum::unkonwn);
    KaloPlugin::Localization::LocalizedDict::Instance().UnLoad();
}

}  // namespace l10n_test
