/*
 * Exercises an enciphered layer over the process-wide preferences: typed setters turn a value into
 * text, encipher it and store it under a digest of the key name, and typed getters reverse this or
 * return the caller's default. The tests share two pieces of global state, the main preferences
 * and the loaded cipher key. Tests that touch the store therefore create a scratch data folder
 * first. Where a test needs another key, it adds a key override after that folder, so the override
 * is undone first.
 */
#include "data/prefs/PlayerPrefsAES.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/prefs/PrefKeys.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "support/ScratchDataDir.h"

using eng::Preferences;
using KaloPlugin::Security::PlayerPrefsAES;

namespace {

// Points the key lookup at a folder holding the given AESKey.json (or none) while it lives.
class KeyAssetOverride {
  public:
    // The current asset folders are copied in the initializer, before the body replaces them. A
    // null json writes no file, which stands for a missing key resource.
    KeyAssetOverride(const testsupport::ScratchDataDir& dir, const char* json)
        : saved_(eng::Paths::AssetDirs()) {
        if (json) dir.WriteFile("assets/Resources/AESKey.json", json);
        eng::Paths::SetAssetDirs({dir / "assets"});
        // Must come after the folders are switched, or the key would be read from the old ones.
        PlayerPrefsAES::ReloadCipherKey();
    }
    ~KeyAssetOverride() {
        // Folders first, then the reload, so that later tests get back the key that was loaded
        // before.
        eng::Paths::SetAssetDirs(saved_);
        PlayerPrefsAES::ReloadCipherKey();
    }

  private:
    std::vector<std::filesystem::path> saved_;
};

// For tests that hold exactly one text entry; std::get throws if the entry has another type. The
// result refers into the live store, so use it before changing that entry.
const std::string& OnlyStoredValue() {
    const auto& all = Preferences::Main().All();
    EXPECT_EQ(all.size(), 1u);
    return std::get<std::string>(all.begin()->second);
}

}  // namespace

TEST(PlayerPrefsAES, StoresDigestKeyAndEncipheredValueWrittenThrough) {
    testsupport::ScratchDataDir dir;
    ASSERT_TRUE(PlayerPrefsAES::HasCipherKey());
    PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, "zht");
    const auto& all = Preferences::Main().All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.begin()->first, "7572559ca86e781ba8fe8073a0b725c6");  // md5("lang")
    EXPECT_EQ(OnlyStoredValue().find("zht"), std::string::npos);
    EXPECT_EQ(OnlyStoredValue().size(), 24u);  // one AES block, in Base64
    EXPECT_TRUE(Preferences::Main().IsDirty());
    // Written through the constant but read by literal name, which also pins the constant's value
    // to "lang".
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "zh"), "zht");

    ASSERT_TRUE(Preferences::Main().Flush());
    std::string file = dir.ReadFile("prefs.json");
    EXPECT_EQ(file.find("lang"), std::string::npos);  // the key name never shows
    EXPECT_EQ(file.find("zht"), std::string::npos);
}

TEST(PlayerPrefsAES, TextsOfTypesFollowTheirOwnRules) {
    testsupport::ScratchDataDir dir;
    // One entry is rewritten with different types throughout, since only text is stored and each
    // getter parses it in its own way.
    PlayerPrefsAES::SetBool("k", true);
    EXPECT_EQ(PlayerPrefsAES::GetString("k"), "True");
    EXPECT_EQ(PlayerPrefsAES::GetInt("k", 7), 7);  // "True" is not an integer
    EXPECT_TRUE(PlayerPrefsAES::GetBool("k", false));
    PlayerPrefsAES::SetInt("k", 3);
    EXPECT_EQ(PlayerPrefsAES::GetString("k"), "3");
    EXPECT_EQ(PlayerPrefsAES::GetFloat("k", 0), 3.0f);
    EXPECT_FALSE(PlayerPrefsAES::GetBool("k", false));
    PlayerPrefsAES::SetInt("k", std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefsAES::GetInt("k", 0), std::numeric_limits<int>::min());
    // Values that lose precision easily: 1/3 has no short decimal form, and 1e-45f becomes the
    // smallest subnormal. The default 99 is not among them, so a failed parse shows up.
    for (float f : {0.1f, 1.0f / 3, 16777216.0f, 1e-45f, -0.0f, std::numeric_limits<float>::max()}) {
        PlayerPrefsAES::SetFloat("f", f);
        EXPECT_EQ(PlayerPrefsAES::GetFloat("f", 99), f) << PlayerPrefsAES::GetString("f", "");
    }
    PlayerPrefsAES::SetFloat("f", 0.1f);
    EXPECT_EQ(PlayerPrefsAES::GetString("f"), "0.1");
    PlayerPrefsAES::SetFloat("f", INFINITY);
    EXPECT_EQ(PlayerPrefsAES::GetFloat("f", 0), INFINITY);
    PlayerPrefsAES::SetFloat("f", NAN);
    // NaN compares unequal even to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(PlayerPrefsAES::GetFloat("f", 0)));
}

TEST(PlayerPrefsAES, ParsersTable) {
    struct Case {
        const char* text;
        // An empty optional means the parser must reject the text. For example, 2147483648 is one
        // above the largest int, and "1" is an integer but not a bool.
        std::optional<int> asInt;
        std::optional<bool> asBool;
    } cases[] = {
        {"42", 42, {}},        {" -7 ", -7, {}}, {"+5", 5, {}},    {"+-5", {}, {}},    {"2147483648", {}, {}},
        {"3.0", {}, {}},       {"", {}, {}},     {"0x10", {}, {}}, {"TRUE", {}, true}, {"fAlSe", {}, false},
        {" True\n", {}, true}, {"yes", {}, {}},  {"1", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlayerPrefsAES::ParseInt(c.text), c.asInt);
        EXPECT_EQ(PlayerPrefsAES::ParseBool(c.text), c.asBool);
    }
    EXPECT_EQ(PlayerPrefsAES::ParseFloat("1e3"), 1000.0f);
    EXPECT_EQ(PlayerPrefsAES::ParseFloat("-Infinity"), -INFINITY);
    EXPECT_FALSE(PlayerPrefsAES::ParseFloat("1,5"));
    // Beyond the float range of about 3.4e38, so it is rejected rather than turned into infinity,
    // although infinity spelled out is accepted.
    EXPECT_FALSE(PlayerPrefsAES::ParseFloat("1e99"));
}

TEST(PlayerPrefsAES, AbsentOrEmptyGivesTheDefaultAlsoNull) {
    testsupport::ScratchDataDir dir;
    EXPECT_FALSE(PlayerPrefsAES::GetString("never").has_value());
    EXPECT_EQ(PlayerPrefsAES::GetString("never", "def"), "def");
    PlayerPrefsAES::SetString("empty", "");
    EXPECT_EQ(PlayerPrefsAES::GetString("empty", "def"), "def");
    // Trailing zero bytes are padding and dropped; inner ones stay.
    PlayerPrefsAES::SetString("z", std::string("a\0b\0\0", 5));
    // Five bytes go in and three come back. The explicit length is needed because a plain literal
    // would end at the first zero byte.
    EXPECT_EQ(PlayerPrefsAES::GetString("z"), std::string("a\0b", 3));
    // Sixteen bytes fill the AES block exactly, so there is no partial block to pad and nothing
    // may be cut off.
    PlayerPrefsAES::SetString("block", "exactly16bytes!!");
    EXPECT_EQ(PlayerPrefsAES::GetString("block"), "exactly16bytes!!");
}

TEST(PlayerPrefsAES, DistinctKeyNamesNeverShareAnEntry) {
    testsupport::ScratchDataDir dir;
    const char* names[] = {"lang", "Lang", "lang ", "UDID", "RVPass_Username", "\xe8\xaf\xad\xe8\xa8\x80",
                           ""};
    // All names are written before any is read, so a shared entry would show an overwritten number
    // as well as a smaller count.
    for (int i = 0; i < 7; ++i) PlayerPrefsAES::SetInt(names[i], i);
    EXPECT_EQ(Preferences::Main().All().size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PlayerPrefsAES::GetInt(names[i], -1), i) << names[i];
}

TEST(PlayerPrefsAES, UndecipherableValueReadsAsDefaultLoggedOnce) {
    testsupport::ScratchDataDir dir;
    // A fixed key makes the last broken value decipher to the same bytes on every run; under
    // another key they might happen to be valid UTF-8.
    KeyAssetOverride keyAsset(dir, R"({"key":"0123456789abcdef","iv":"fedcba9876543210"})");
    // Gives the name of the underlying entry, so that bad text can be planted without going
    // through the enciphering setter.
    const std::string key = PlayerPrefsAES::StoredKey("UDID");
    const char* broken[] = {"not base64!", "QUJD",        // 3 bytes: no whole AES block
                            "AAAAAAAAAAAAAAAAAAAAAA=="};  // deciphers to bytes that are not UTF-8
    for (const char* stored : broken) {
        SCOPED_TRACE(stored);
        Preferences::Main().SetString(key, stored);
        eng::LogCapture log;
        EXPECT_EQ(PlayerPrefsAES::GetString("UDID", "fallback"), "fallback");
        EXPECT_EQ(PlayerPrefsAES::GetInt("UDID", 5), 5);
    }
    eng::LogCapture log;
    // A name not read earlier in this test, so reports about "UDID" cannot affect the count. Two
    // reads must give one line, which names the key but leaves out the stored text.
    Preferences::Main().SetString(PlayerPrefsAES::StoredKey("other"), "####");
    PlayerPrefsAES::GetString("other", "");
    PlayerPrefsAES::GetString("other", "");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"other\""));
    EXPECT_FALSE(log.Contains("####"));
}

// Without a usable key, reads return the default and writes are refused, so nothing is stored in
// plain form. The cases cover a missing file, invalid JSON, a wrong length for either field and a
// key of the wrong JSON type.
TEST(PlayerPrefsAES, MissingOrBadKeyResourceFallsBackSafely) {
    struct Case {
        const char* json;
    } cases[] = {{nullptr},
                 {"not json"},
                 {R"({"key":"short","iv":"ILq6hANQEfe9195D"})"},
                 {R"({"key":"0SkqON5eOkMzrWhx","iv":"short"})"},
                 {R"({"key":16,"iv":"ILq6hANQEfe9195D"})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "(missing)");
        testsupport::ScratchDataDir dir;
        PlayerPrefsAES::SetString("lang", "en");  // stored with the shipped key
        // Opened before the override, so that messages logged while the key reloads are captured
        // too.
        eng::LogCapture log;
        KeyAssetOverride keyAsset(dir, c.json);
        EXPECT_FALSE(PlayerPrefsAES::HasCipherKey());
        EXPECT_EQ(PlayerPrefsAES::GetString("lang", "zh"), "zh");
        PlayerPrefsAES::SetString("UDID", "device");
        EXPECT_EQ(Preferences::Main().All().size(), 1u);  // refused, and the old entry untouched
        EXPECT_TRUE(log.Contains("not stored"));
        EXPECT_TRUE(log.Contains("key resource"));
    }
}

TEST(PlayerPrefsAES, LongerKeysSelectAes256) {
    testsupport::ScratchDataDir dir;
    // The key has 32 characters, or 256 bits, while the iv stays at 16, the AES block size. With
    // both fixed, the enciphered text can be compared literally.
    KeyAssetOverride keyAsset(dir, R"({"key":"0123456789abcdefghijklmnopqrstuv","iv":"fedcba9876543210"})");
    ASSERT_TRUE(PlayerPrefsAES::HasCipherKey());
    // The same text as `openssl enc -aes-256-cbc -nopad` gives for "hello world" zero padded.
    EXPECT_EQ(PlayerPrefsAES::EncodeValue("hello world"), "H5D7QGfEU/IawkfQPcrRHQ==");
    // The 11 bytes of text were padded with 5 zeros to fill a block; decoding drops them again.
    EXPECT_EQ(PlayerPrefsAES::DecodeValue("H5D7QGfEU/IawkfQPcrRHQ=="), "hello world");
}
