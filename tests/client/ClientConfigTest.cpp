/*
 * Checks how ClientConfig combines its sources: JSON from the server, JSON from the native side,
 * and the enciphered StreamingAssets/Config.json read by Load(). The first two tests apply several
 * JSON objects to one config in a row, because what matters is which values survive a later object
 * that lacks their key. The file tests write Config.json under a temporary asset root and then
 * call Load(), which also takes the tvMode setting into account. Asset folders and settings are
 * shared by the whole process, so the fixture restores the folders and resets the settings after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/ClientConfig.h"
#include "client/ConfigCipher.h"
#include "client/Settings.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;
namespace fs = std::filesystem;

TEST(ClientConfig, ServerKeysKeepOrResetAsTheirDefaultsSay) {
    ClientConfig config;
    int changes = 0;
    config.OnChange = [&] { ++changes; };
    // Only two keys are given. SupportShare keeps its default of true, and ShareURL holds the
    // built-in address.
    config.OnConfigInited(JObject::Parse(R"({"AdHideTime":[1,2],"SupportCDKey":true})"));
    EXPECT_TRUE(config.SupportShare) << "a missing key keeps the current value";
    EXPECT_TRUE(config.SupportCDKey);
    ASSERT_TRUE(config.AdHideTime);
    EXPECT_EQ(config.ShareURL, Defines::KALO_GAME_SHARE_URL());

    // The second object lacks both keys of the first, and they fare differently: SupportCDKey
    // stays true while AdHideTime is cleared.
    config.OnConfigInited(JObject::Parse(R"({"SupportShare":false,"share_url":"https://s.example/x"})"));
    EXPECT_FALSE(config.SupportShare);
    EXPECT_TRUE(config.SupportCDKey);
    EXPECT_FALSE(config.AdHideTime) << "a missing AdHideTime clears the earlier array";
    EXPECT_EQ(config.ShareURL, "https://s.example/x");

    // A null object is accepted and still counts as a change, which makes three calls to OnChange.
    config.OnConfigInited(nullptr);
    EXPECT_EQ(changes, 3) << "OnChange runs in every case";
}

TEST(ClientConfig, NativeKeysFallBackToFalseButTypeNameIsKept) {
    ClientConfig config;
    config.SetNativeConfig(JObject::Parse(R"({"SupportReview":true,"TypeName":"tv"})"));
    EXPECT_TRUE(config.SupportReview);
    // This object lacks both earlier keys: SupportReview falls back to false and TypeName stays
    // "tv". The null object after it resets nothing, so ZunoAppID stays "z".
    config.SetNativeConfig(JObject::Parse(R"({"ZunoAppID":"z"})"));
    EXPECT_EQ(config.TypeName, "tv");
    EXPECT_FALSE(config.SupportReview);
    EXPECT_EQ(config.ZunoAppID, "z");
    config.SetNativeConfig(nullptr);
    EXPECT_EQ(config.ZunoAppID, "z");
}

class ConfigFileTest : public testing::Test {
  protected:
    void SetUp() override {
        saved = eng::Paths::AssetDirs();
        // The process id keeps test programs running at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("gaprush-config-" + std::to_string(::getpid()));
        fs::create_directories(root / "StreamingAssets");
        // The temporary root is listed ahead of the test assets, so that the Config.json written
        // by a test is found before any other.
        eng::Paths::SetAssetDirs({root, GAPRUSH_TEST_ASSETS});
        eng::Paths::SetDataDir(root / "data");
    }
    void TearDown() override {
        // Overrides are static and would otherwise leak into later tests.
        Settings::Reset();
        eng::Paths::SetAssetDirs(saved);
        fs::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before Load() reads it.
    void WriteConfig(const std::string& text) { std::ofstream(root / "StreamingAssets/Config.json") << text; }
    fs::path root;
    std::vector<fs::path> saved;
};

TEST_F(ConfigFileTest, LoadsTheEncipheredBuildKeys) {
    WriteConfig(*ConfigCipher::Encrypt(R"({"Version":"2.3","VersionCode":23,"TVMode":true})").text);
    ClientConfig config = ClientConfig::Load();
    EXPECT_EQ(config.Version, "2.3");
    EXPECT_EQ(config.VersionCode, 23);
    EXPECT_TRUE(config.TVMode);
    // ToJson leaves out Version and VersionCode although both were loaded, and writes Log and
    // ShowFPS as false although the file has neither.
    EXPECT_EQ(config.ToJson()->ToString(), R"({"TVMode":true,"Log":false,"ShowFPS":false})");
}

TEST_F(ConfigFileTest, UndecipherableOrMalformedConfigLeavesDefaults) {
    // The two texts fail at different stages: the first cannot be deciphered, the second deciphers
    // to "{oops", which is not JSON. Both end in the defaults, without an exception.
    for (std::string text : {std::string("not base64 at all"), *ConfigCipher::Encrypt("{oops").text}) {
        WriteConfig(text);
        eng::LogCapture log;
        ClientConfig config = ClientConfig::Load();
        EXPECT_EQ(config.VersionCode, 0);
        EXPECT_FALSE(config.TVMode);
    }
}

// The TV build can be tried from the command line: the setting wins over Config.json either way, and a
// value that is no boolean leaves Config.json's choice with a warning.
TEST_F(ConfigFileTest, TheTvModeSettingOverridesTheConfigFile) {
    struct Case {
        bool configTv;
        const char* setting;  // nullptr: not set
        bool expected;
    } cases[] = {
        {false, "true", true},
        {true, "false", false},
        {true, nullptr, true},
        {false, "yes", false},
    };
    for (const auto& c : cases) {
        // Without this reset the "false" of the second case would still hold in the third, which
        // sets nothing and expects true from the file.
        Settings::Reset();
        WriteConfig(
            *ConfigCipher::Encrypt(std::string(R"({"TVMode":)") + (c.configTv ? "true" : "false") + "}")
                 .text);
        if (c.setting) Settings::Override("tvMode", c.setting);
        // The capture has to exist before Load() runs, since the warning is logged during the
        // call.
        eng::LogCapture log;
        EXPECT_EQ(ClientConfig::Load().TVMode, c.expected)
            << c.configTv << " " << (c.setting ? c.setting : "-");
        if (c.setting && std::string(c.setting) == "yes")
            EXPECT_TRUE(log.Contains("setting tvMode is neither true nor false"));
    }
}

}  // namespace
