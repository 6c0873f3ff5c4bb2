/*
 * Checks how asset names become file paths and which copy of an asset is loaded. The naming tests
 * need no files, as they compare the candidate lists in the order they are tried. The loader tests
 * write real files under a scratch folder to which the process-wide data and asset folders are
 * pointed. A downloaded replacement in Update comes before the asset folders, which are searched
 * in their given order. Names that could leave their folder are refused before any of this.
 */
#include <gtest/gtest.h>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourcePaths.h"
#include "support/TempFolder.h"

namespace res = eng::resources;
using std::filesystem::path;

TEST(ResourcePaths, ContainedPaths) {
    // Dots are harmless inside a name, as in "a..b" or ".hidden"; only a whole part of "." or ".."
    // is refused.
    for (const char* ok : {"Data", "UI/MainBoard", "a..b/c", "Config.json", ".hidden"})
        EXPECT_TRUE(res::IsContainedPath(ok)) << ok;
    // Backslashes and drive letters are refused on every platform, so a name has the same meaning
    // everywhere.
    for (const char* bad : {"", "/etc/passwd", "..", "../SaveData", "UI/../../x", "UI/..", "./Data", "a//./b",
                            "C:\\x", "a\\..\\b", "C:x"})
        EXPECT_FALSE(res::IsContainedPath(bad)) << bad;
    // The length keeps the NUL in the view; a plain literal would be cut to "Da" and pass.
    EXPECT_FALSE(res::IsContainedPath(std::string_view("Da\0ta", 5)));
}

TEST(ResourcePaths, ReplacementAndStreamingNames) {
    // Each slash becomes "_!_", so nested assets fit as single files in the flat Update folder.
    EXPECT_EQ(res::ReplacementFileName("UI/zh/MainBoard"), "UI_!_zh_!_MainBoard");
    EXPECT_EQ(res::ReplacementFile("/d", "UI/MainBoard"), path("/d/Update/UI_!_MainBoard"));
    EXPECT_EQ(res::FileNameWithoutExtension("Sub/Settings.json"), "Settings");
    EXPECT_EQ(res::FileNameWithoutExtension("a.b.c"), "a.b");
    EXPECT_EQ(res::FileNameWithoutExtension(".hidden"), "");
    EXPECT_EQ(res::StreamingAssetCandidates("/d", {"/a", "/g"}, "Config.json"),
              (std::vector<path>{"/d/Update/Config", "/a/StreamingAssets/Config.json",
                                 "/g/StreamingAssets/Config.json"}));
    // ".hidden" has no name left once its extension is taken off, so there is no replacement to
    // look for and the list starts with the asset folder.
    EXPECT_EQ(res::StreamingAssetCandidates("/d", {"/a"}, ".hidden"),
              (std::vector<path>{"/a/StreamingAssets/.hidden"}));
    // The extension is the outer loop: .json is tried in all folders before .txt is tried in the
    // first.
    EXPECT_EQ(res::TextAssetCandidates("/d", {"/a", "/g"}, "UI/MainBoard"),
              (std::vector<path>{"/d/Update/UI_!_MainBoard", "/a/Resources/UI/MainBoard.json",
                                 "/g/Resources/UI/MainBoard.json", "/a/Resources/UI/MainBoard.txt",
                                 "/g/Resources/UI/MainBoard.txt"}));
    EXPECT_TRUE(res::TextAssetCandidates("/d", {"/a"}, "../SaveData").empty());
}

TEST(ResourcePaths, UrlCacheNamesAreStableFnv1a) {
    // The hash is read as a signed 32-bit number, which is why it can be negative: the FNV start
    // value 2166136261 less 2^32 gives -2128831035. File names use this form, so an unsigned hash
    // would miss files already cached.
    EXPECT_EQ(res::UrlHash(""), -2128831035);
    EXPECT_EQ(res::UrlHash("a"), -468965076);
    EXPECT_EQ(res::UrlHash("foobar"), static_cast<int32_t>(0xbf9cf968u));  // published FNV-1a test vector
    EXPECT_EQ(res::UrlCacheFile("/d/ADImages/", "a"), "/d/ADImages/-468965076");
    EXPECT_NE(res::UrlHash("https://ads.example/1.png"), res::UrlHash("https://ads.example/2.png"));
}

namespace {
// Points the data folder and the asset folders at a scratch tree for one test.
class LoaderTest : public testing::Test {
  protected:
    // The folders are shared by the whole process, so the old ones are saved before being
    // replaced.
    LoaderTest() : savedData_(eng::Paths::DataDir()), savedAssets_(eng::Paths::AssetDirs()) {
        eng::Paths::SetDataDir(root_.Path() / "data");
        eng::Paths::SetAssetDirs({root_.Path() / "assets", root_.Path() / "generated"});
        // Loaded replacements are kept by asset name, not by folder, so text from an earlier test
        // could otherwise answer here. The destructor clears them again for the same reason.
        res::ClearReplacementCache();
    }
    ~LoaderTest() override {
        eng::Paths::SetDataDir(savedData_);
        eng::Paths::SetAssetDirs(savedAssets_);
        res::ClearReplacementCache();
    }
    testsupport::TempFolder root_;
    path savedData_;
    std::vector<path> savedAssets_;
};
}  // namespace

TEST_F(LoaderTest, StreamingAssetPrefersTheReplacementNamedWithoutExtension) {
    // Copies are added from the lowest rank to the highest, and each load must pick the newest.
    // That also shows streaming assets are looked up afresh every time.
    root_.Write("generated/StreamingAssets/Settings.json", "generated");
    EXPECT_EQ(res::LoadStreamingAsset("Settings.json").text, "generated");
    root_.Write("assets/StreamingAssets/Settings.json", "shipped");
    EXPECT_EQ(res::LoadStreamingAsset("Settings.json").text, "shipped");
    root_.Write("data/Update/Settings", "downloaded");
    const auto result = res::LoadStreamingAsset("Settings.json");
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.text, "downloaded");

    // A missing file gives empty text and an error that names it, so callers must ask Ok() to tell
    // it from an empty file.
    const auto missing = res::LoadStreamingAsset("language.txt");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.text, "");
    EXPECT_NE(missing.error.find("language.txt"), std::string::npos);
}

TEST_F(LoaderTest, TextAssetTriesReplacementThenJsonThenTxt) {
    root_.Write("assets/Resources/UI/Board.txt", "txt");
    EXPECT_EQ(res::LoadTextAsset("UI/Board"), "txt");
    // This .json is in the second folder and still beats the .txt in the first.
    root_.Write("generated/Resources/UI/Board.json", "json");
    EXPECT_EQ(res::LoadTextAsset("UI/Board"), "json") << "a .json in any folder wins over .txt";
    root_.Write("data/Update/UI_!_Board", "replacement");
    EXPECT_EQ(res::LoadTextAsset("UI/Board"), "replacement");
    // Text replacements are read once and then kept, so a file changed on disk goes unseen until
    // the cache is cleared.
    root_.Write("data/Update/UI_!_Board", "newer replacement");
    EXPECT_EQ(res::LoadTextAsset("UI/Board"), "replacement") << "a replacement once loaded is kept";
    res::ClearReplacementCache();
    EXPECT_EQ(res::LoadTextAsset("UI/Board"), "newer replacement");
    EXPECT_EQ(res::LoadTextAsset("UI/Missing"), std::nullopt);
    std::filesystem::create_directories(root_.Path() / "assets/Resources/Folder.json");
    EXPECT_EQ(res::LoadTextAsset("Folder"), std::nullopt) << "a folder is not a text asset";
}

TEST_F(LoaderTest, ACopyTheCallerRefusesGivesWayToTheNextOne) {
    root_.Write("assets/Resources/Data.json", "shipped");
    root_.Write("data/Update/Data", "kept replacement");
    ASSERT_EQ(res::LoadTextAsset("Data"), "kept replacement");
    root_.Write("data/Update/Data", "broken download");
    // The callback answers with an empty string to accept a copy, or with the reason for refusing
    // it, which ends up in the log.
    const auto onlyShipped = [](const std::string& text) {
        return text == "shipped" ? std::string() : "not the shipped text";
    };
    eng::LogCapture log;
    // The result is the path of the accepted copy. The refusal also drops the kept text, so the
    // plain load below reads the file again and finds "broken download".
    EXPECT_EQ(res::UseTextAsset("Data", onlyShipped), root_.Path() / "assets/Resources/Data.json");
    EXPECT_TRUE(log.Contains("cannot be used as \"Data\" (not the shipped text)"));
    EXPECT_EQ(res::LoadTextAsset("Data"), "broken download") << "a refused replacement is no longer kept";
    // When every copy is refused there is no path to return.
    EXPECT_EQ(res::UseTextAsset("Data", [](const std::string&) { return std::string("no"); }), std::nullopt);
}

TEST_F(LoaderTest, PathsLeavingTheirFolderAreRefusedAndLogged) {
    // Both files exist just where the refused names lead, so an empty result comes from the
    // refusal and not from a missing file.
    root_.Write("data/SaveData", "secret save");
    root_.Write("assets/outside.json", "outside");
    eng::LogCapture log;
    EXPECT_EQ(res::LoadTextAsset("../outside"), std::nullopt);
    EXPECT_EQ(res::LoadTextAsset((root_.Path() / "assets/outside").string()), std::nullopt);
    const auto result = res::LoadStreamingAsset("../../data/SaveData");
    EXPECT_EQ(result.text, "");
    EXPECT_FALSE(result.Ok());
    // One line for each of the three refused names.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("refused the path \"../outside\""));
}

// The Android layout: one asset folder, the empty path, so every asset path is relative and SDL opens
// it inside the package. Here the working folder stands in for the package.
TEST_F(LoaderTest, TheEmptyAssetFolderReadsPathsAsTheyAre) {
    root_.Write("package/Resources/Data.json", "{\"tables\":1}");
    root_.Write("package/StreamingAssets/Settings.json", "settings");
    // The working folder belongs to the whole process, so it is put back right after the loads,
    // before the checks and before the scratch folder goes.
    const path before = std::filesystem::current_path();
    std::filesystem::current_path(root_.Path() / "package");
    // Joined to an empty path, "Resources/Data.json" stays relative; a separator put in front
    // would make it absolute and miss the package.
    eng::Paths::SetAssetDirs({path()});
    const auto data = res::LoadTextAsset("Data");
    const auto settings = res::LoadStreamingAsset("Settings.json");
    std::filesystem::current_path(before);
    EXPECT_EQ(data, "{\"tables\":1}");
    EXPECT_EQ(settings.text, "settings");
}
