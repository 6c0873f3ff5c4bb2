/*
 * Checks CommonDefine's static play values against two stores: the plain preferences, and the
 * entries PlayerPrefsAES keeps encrypted inside those same preferences. The tests write through
 * one side, a setter or SetGiftParams, and read through the other, a getter or the raw store, so
 * key names, stored types and fallbacks are pinned along with the values. Some values are also
 * held in memory, which is why the fixture reloads around each test and why one test changes the
 * store behind those copies. CommonDefine is shared static state, so a test starts from defaults
 * only thanks to the scratch directory and the reload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "progress/common/CommonDefine.h"
#include "support/ScratchDataDir.h"

namespace {

using GameClient::CommonDefine;
using GameClient::OperateType;
using KaloPlugin::Security::PlayerPrefsAES;

class CommonDefineTest : public testing::Test {
  protected:
    // Members are constructed before this body runs, so the scratch directory is in place when
    // Reload replaces what an earlier test left in memory.
    CommonDefineTest() { CommonDefine::Reload(); }
    // A destructor's body runs before its members are destroyed, so this reload still happens
    // while the scratch directory exists.
    ~CommonDefineTest() override { CommonDefine::Reload(); }
    // Declared ahead of the preferences reference, so it is built first and torn down last.
    // Swapping the two would fetch the preferences before the scratch directory is set up.
    testsupport::ScratchDataDir data;
    eng::Preferences& plain = eng::Preferences::Main();
};

TEST_F(CommonDefineTest, FreshInstallationDefaults) {
    // Mute and sound are stored under separate keys and both start as true; neither is derived
    // from the other.
    EXPECT_TRUE(CommonDefine::IsMute());
    EXPECT_TRUE(CommonDefine::Sound_On());
    EXPECT_TRUE(CommonDefine::Push_On());
    // The defaults -1 and 2 are exceptions to the zeros below, so a getter that fell back to plain
    // zero would fail here.
    EXPECT_EQ(CommonDefine::ClearScreenNum(), -1);
    EXPECT_EQ(CommonDefine::ADExtraCoinTimesInSkillPage(), 2);

    // Integers are widened to float so that one loop can check both kinds; the name is there only
    // to label a failure.
    const std::vector<std::pair<const char*, float>> zeros = {
        {"MaxScore", float(CommonDefine::MaxScore())},
        {"TotalConsumInGift", float(CommonDefine::TotalConsumInGift())},
        {"HitExtraTime", CommonDefine::HitExtraTime()},
        {"PlayTimesOneDay", float(CommonDefine::PlayTimesOneDay())},
        {"SelectedSkinID", float(CommonDefine::SelectedSkinID())},
        {"ReviveTimeOneDay", float(CommonDefine::ReviveTimeOneDay())},
        {"FirstSpeedMinus", CommonDefine::FirstSpeedMinus()},
        {"EnegyGainRate", CommonDefine::EnegyGainRate()},
        {"SpeedAddSlow", CommonDefine::SpeedAddSlow()},
        {"RecoverEnegyPercentage", CommonDefine::RecoverEnegyPercentage()},
        {"RevoverEnegyRate", CommonDefine::RevoverEnegyRate()},
        {"CoinExtraPercentage", CommonDefine::CoinExtraPercentage()},
        {"AddExtraScore", CommonDefine::AddExtraScore()},
        {"HitTimeAdd", CommonDefine::HitTimeAdd()},
        {"SpeBlockRateReduce", CommonDefine::SpeBlockRateReduce()},
        {"BuffUpPercentage", CommonDefine::BuffUpPercentage()},
        {"Resist", CommonDefine::Resist()},
        {"ResurrectionCount", float(CommonDefine::ResurrectionCount())},
        {"CurResuCount", float(CommonDefine::CurResuCount())},
        {"SpeedDownAfterRevive", CommonDefine::SpeedDownAfterRevive()},
        {"SelectedSkillID", float(CommonDefine::SelectedSkillID())},
    };
    for (const auto& [name, value] : zeros) EXPECT_EQ(value, 0.0f) << name;
    // Reading defaults writes nothing.
    EXPECT_TRUE(plain.All().empty());

    // These are read as fields, without a getter. No test here assigns them, so a new test that
    // does must make sure they are restored, or this check can come to depend on test order.
    EXPECT_EQ(CommonDefine::ResultADTime, 0);
    EXPECT_EQ(CommonDefine::PauseTime, 0);
    EXPECT_FALSE(CommonDefine::isSameType);
    EXPECT_FALSE(CommonDefine::isImmune);
    EXPECT_EQ(CommonDefine::GainCoinExtra, 1);
    EXPECT_EQ(CommonDefine::GainEnergyExtra, 0.0f);
    EXPECT_EQ(CommonDefine::GainScoreExtra, 0);
    EXPECT_EQ(CommonDefine::curOperateType, OperateType::Manual);
    EXPECT_EQ(CommonDefine::ShootSpeed, 0.0f);
    EXPECT_FALSE(CommonDefine::IsMirror);
    EXPECT_EQ(CommonDefine::ScoreTimes, 1);
    // Pins the numbers behind the enumerators, since reordering them would still compile.
    EXPECT_EQ(static_cast<int>(OperateType::Auto), 0);
    EXPECT_EQ(static_cast<int>(OperateType::Manual), 1);
}

// Each stored value, written once, must land in exactly its store under exactly its key, in the text or
// type that store keeps.
struct Placement {
    const char* key;
    bool encrypted;
    // Kept as a closure so the write happens inside the loop, after the store was emptied, and not
    // while the table is built.
    std::function<void()> write;
    // Encrypted: the stored text; plain: "int:n" or "float:x".
    std::string stored;
};

// Turns an entry into text that names its type as well as its value, so an int 1 ("int:1") and a
// float 1 ("float:1") can't be confused. It looks in All() because the variant there shows which
// type was really stored. A missing key gives "absent" and any other type "string", which no plain
// row expects.
std::string PlainForm(const eng::Preferences& prefs, const char* key) {
    auto found = prefs.All().find(key);
    if (found == prefs.All().end()) return "absent";
    if (auto* i = std::get_if<int>(&found->second)) return "int:" + std::to_string(*i);
    if (auto* f = std::get_if<float>(&found->second)) return "float:" + PlayerPrefsAES::FloatText(*f);
    return "string";
}

TEST_F(CommonDefineTest, EveryValueLivesInItsStoreUnderItsKey) {
    // Several keys don't resemble their setter: SetSpeedAddSlow writes _clearAfterRowRate and
    // SetAddExtraScore writes _noSpeBlockRate. Changing a key to match would leave values already
    // stored under the old one unread. Each row writes something other than the default, for
    // example False where a fresh store reads true.
    const std::vector<Placement> table = {
        {"_maxScore", true, [] { CommonDefine::SetMaxScore(1234); }, "1234"},
        {"_totalConsumInGift", true, [] { CommonDefine::SetTotalConsumInGift(400); }, "400"},
        {"_sound_on", true, [] { CommonDefine::SetSound_On(false); }, "False"},
        {"_isMute", true, [] { CommonDefine::SetIsMute(false); }, "False"},
        {"_hitExtraTime", true, [] { CommonDefine::SetHitExtraTime(0.25f); }, "0.25"},
        {"_playtimesOneDay", true, [] { CommonDefine::SetPlayTimesOneDay(5); }, "5"},
        {"_selectedSkinID", true, [] { CommonDefine::SetSelectedSkinID(3); }, "3"},
        {"_reviveTime", true, [] { CommonDefine::SetReviveTimeOneDay(2); }, "2"},
        {"_ADExtraCoinTimesInSkillPage", false, [] { CommonDefine::SetADExtraCoinTimesInSkillPage(1); },
         "int:1"},
        {"_firstSpeed", false, [] { CommonDefine::SetFirstSpeedMinus(0.1f); }, "float:0.1"},
        {"_enegyGainRate", false, [] { CommonDefine::SetEnegyGainRate(0.2f); }, "float:0.2"},
        {"_clearAfterRowRate", false, [] { CommonDefine::SetSpeedAddSlow(0.3f); }, "float:0.3"},
        {"_recoverEnegyPercentage", false, [] { CommonDefine::SetRecoverEnegyPercentage(0.4f); },
         "float:0.4"},
        {"_recoverEnegyRate", false, [] { CommonDefine::SetRevoverEnegyRate(0.5f); }, "float:0.5"},
        {"_coinExtraPercentage", false, [] { CommonDefine::SetCoinExtraPercentage(0.6f); }, "float:0.6"},
        {"_noSpeBlockRate", false, [] { CommonDefine::SetAddExtraScore(2.0f); }, "float:2"},
        {"_hitTimeAdd", false, [] { CommonDefine::SetHitTimeAdd(3.0f); }, "float:3"},
        {"_clearScreenNum", false, [] { CommonDefine::SetClearScreenNum(7); }, "int:7"},
        {"_speBlockRateReduce", false, [] { CommonDefine::SetSpeBlockRateReduce(0.7f); }, "float:0.7"},
        {"_buffUpPercentage", false, [] { CommonDefine::SetBuffUpPercentage(0.8f); }, "float:0.8"},
        {"_resist", false, [] { CommonDefine::SetResist(0.9f); }, "float:0.9"},
        {"_resurrenctionCount", false, [] { CommonDefine::SetResurrectionCount(1); }, "int:1"},
        {"_CurResuCount", false, [] { CommonDefine::SetCurResuCount(1); }, "int:1"},
        {"_speedDownAfterRevive", false, [] { CommonDefine::SetSpeedDownAfterRevive(0.15f); }, "float:0.15"},
        {"_push_on", false, [] { CommonDefine::SetPush_On(false); }, "int:0"},
        {"_selectedSkill", false, [] { CommonDefine::SetSelectedSkillID(4); }, "int:4"},
    };
    for (const Placement& row : table) {
        // Without this, entries from earlier rows would pile up and the count below would be 2 on
        // the second row.
        plain.DeleteAll();
        row.write();
        // A failure here ends the whole test, while the checks below let the remaining rows run.
        ASSERT_EQ(plain.All().size(), 1u) << row.key << " wrote more or less than one entry";
        if (row.encrypted) {
            // The key name is transformed too, not just the value: the readable name must be
            // missing, the StoredKey form present, and decrypting must give back the expected
            // text.
            EXPECT_FALSE(plain.HasKey(row.key)) << row.key << " is visible in the clear";
            EXPECT_TRUE(plain.HasKey(PlayerPrefsAES::StoredKey(row.key))) << row.key;
            EXPECT_EQ(PlayerPrefsAES::GetString(row.key).value_or("absent"), row.stored) << row.key;
        } else {
            EXPECT_EQ(PlainForm(plain, row.key), row.stored) << row.key;
        }
    }
}

// Checks one direction only: a key CommonDefine encrypts must be in the shared list, while extra
// names in that list are accepted.
TEST_F(CommonDefineTest, ToolsKnowEveryEncryptedKeyName) {
    const auto& known = KaloPlugin::Data::PrefKeys::kEncryptedKeyNames;
    for (std::string_view key : CommonDefine::kEncryptedKeys) {
        EXPECT_NE(std::find(known.begin(), known.end(), key), known.end()) << key;
    }
}

TEST_F(CommonDefineTest, PushOnIsTrueOnlyForStoredOne) {
    // The flag is kept as an integer and only 1 counts as true, so 2 reads as false although it is
    // not zero.
    plain.SetInt("_push_on", 2);
    EXPECT_FALSE(CommonDefine::Push_On());
    CommonDefine::SetPush_On(true);
    // The fallback -5 can't be mistaken for a stored 0 or 1, so a missing entry would show up.
    EXPECT_EQ(plain.GetInt("_push_on", -5), 1);
    EXPECT_TRUE(CommonDefine::Push_On());
}

TEST_F(CommonDefineTest, UnreadableStoredValuesReadAsDefaults) {
    // Plain entries holding the wrong type: text where an integer is expected gives the default,
    // not an error.
    plain.SetString("_clearScreenNum", "seven");
    plain.SetString("_ADExtraCoinTimesInSkillPage", "x");
    PlayerPrefsAES::SetString("_isMute", "maybe");
    // Leading digits are not enough: this reads as 0, not 12.
    PlayerPrefsAES::SetString("_maxScore", "12abc");
    // Written straight into the plain store under the encrypted key's name, so it is the decoding
    // that fails and not the parsing of decrypted text.
    plain.SetString(PlayerPrefsAES::StoredKey("_sound_on"), "%%% not base64 %%%");
    EXPECT_EQ(CommonDefine::ClearScreenNum(), -1);
    EXPECT_EQ(CommonDefine::ADExtraCoinTimesInSkillPage(), 2);
    EXPECT_TRUE(CommonDefine::IsMute());
    EXPECT_EQ(CommonDefine::MaxScore(), 0);
    EXPECT_TRUE(CommonDefine::Sound_On());
}

TEST_F(CommonDefineTest, CachedCountersComeBackAfterRestartAndIgnoreTheStoreMeanwhile) {
    CommonDefine::SetPlayTimesOneDay(6);
    CommonDefine::SetSelectedSkinID(2);
    // Another writer changes the store: the memory copies keep what this process set...
    PlayerPrefsAES::SetInt("_playtimesOneDay", 9);
    EXPECT_EQ(CommonDefine::PlayTimesOneDay(), 6);
    // ... and a new process reads what was stored last.
    CommonDefine::Reload();
    EXPECT_EQ(CommonDefine::PlayTimesOneDay(), 9);
    // Nobody else wrote this key, so the 2 read after the reload proves that the setter had stored
    // it as well as remembering it.
    EXPECT_EQ(CommonDefine::SelectedSkinID(), 2);
}

TEST_F(CommonDefineTest, SetGiftParamsWritesTheTunableOfEachIndex) {
    struct Case {
        int index;
        float value, second;
        std::function<float()> read;
        float expected;
    };
    // Gift 3 has two rows because one call sets two values. Some tunables drop the fraction toward
    // zero: 2.7 becomes 2, 0.9 becomes 0, and -2.5 becomes -2 where rounding down would give -3.
    // This applies even to AddExtraScore and HitTimeAdd, which are stored as floats. The 9 is a
    // marker that the check after the loop searches for.
    const std::vector<Case> cases = {
        {0, 0.1f, 9, [] { return CommonDefine::FirstSpeedMinus(); }, 0.1f},
        {1, 0.2f, 9, [] { return CommonDefine::EnegyGainRate(); }, 0.2f},
        {2, 0.3f, 9, [] { return CommonDefine::SpeedAddSlow(); }, 0.3f},
        {3, 0.4f, 0.6f, [] { return CommonDefine::RecoverEnegyPercentage(); }, 0.4f},
        {3, 0.4f, 0.6f, [] { return CommonDefine::RevoverEnegyRate(); }, 0.6f},
        {4, 0.05f, 9, [] { return CommonDefine::CoinExtraPercentage(); }, 0.05f},
        {5, 0.9f, 9, [] { return CommonDefine::AddExtraScore(); }, 0.0f},
        {5, 2.7f, 9, [] { return CommonDefine::AddExtraScore(); }, 2.0f},
        {6, 1.5f, 9, [] { return CommonDefine::HitTimeAdd(); }, 1.0f},
        {7, 3.7f, 9, [] { return float(CommonDefine::ClearScreenNum()); }, 3.0f},
        {7, -2.5f, 9, [] { return float(CommonDefine::ClearScreenNum()); }, -2.0f},
        {8, 0.15f, 9, [] { return CommonDefine::SpeBlockRateReduce(); }, 0.15f},
        {9, 0.25f, 9, [] { return CommonDefine::BuffUpPercentage(); }, 0.25f},
        {10, 0.5f, 9, [] { return CommonDefine::Resist(); }, 0.5f},
        {11, 1.9f, 9, [] { return float(CommonDefine::ResurrectionCount()); }, 1.0f},
        {12, 0.35f, 9, [] { return CommonDefine::SpeedDownAfterRevive(); }, 0.35f},
    };
    for (const Case& c : cases) {
        // A new capture per case, so the first line seen belongs to this call.
        eng::LogCapture log;
        CommonDefine::SetGiftParams(c.index, c.value, c.second);
        EXPECT_EQ(c.read(), c.expected) << "index " << c.index << " value " << c.value;
        EXPECT_EQ(log.Lines().front(), "方法 ：" + std::to_string(c.index));
    }
    // Only gift 3 reads the second number: nothing else holds 9.
    for (const auto& [key, value] : plain.All()) {
        if (auto* f = std::get_if<float>(&value)) {
            EXPECT_NE(*f, 9.0f) << key;
        }
    }
}

TEST_F(CommonDefineTest, SetGiftParamsOutsideTheGiftsOnlyLogs) {
    // The gifts run from 0 to 12, so -1 and 13 sit just outside either end.
    for (int index : {-1, 13, 1000}) {
        eng::LogCapture log;
        CommonDefine::SetGiftParams(index, 5, 5);
        // Compares the whole list, so a second log line would fail as well.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"方法 ：" + std::to_string(index)});
    }
    EXPECT_TRUE(plain.All().empty());
}

// Gift 11 raises the current count together with the allowance; otherwise the player would have to
// wait for a new day's reset to get the revive.
TEST_F(CommonDefineTest, FreeReviveGiftAppliesAtOnce) {
    ASSERT_EQ(CommonDefine::CurResuCount(), 0);
    CommonDefine::SetGiftParams(11, 1, 0);
    EXPECT_EQ(CommonDefine::ResurrectionCount(), 1);
    EXPECT_EQ(CommonDefine::CurResuCount(), 1);
}

}  // namespace
