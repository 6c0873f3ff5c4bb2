// The run the main menu offers to continue, and what ending it does; the settings a record keeps and puts
// back exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/record/RunRecord.h"
#include "game/record/RunRecorder.h"
#include "game/record/RunSettings.h"
#include "game/screen/SessionServices.h"
#include "game/screen/UnfinishedRun.h"
#include "progress/common/CommonDefine.h"
#include "support/ScratchDataDir.h"

namespace {

using namespace GameClient;

class UnfinishedRunTest : public testing::Test {
  protected:
    UnfinishedRunTest() {
        CommonDefine::Reload();
        SessionServices::reportRunsToday = [this](int runs) {
            events.push_back("runs " + std::to_string(runs));
        };
    }
    ~UnfinishedRunTest() override {
        SessionServices::reportRunsToday.Withdraw();
        CommonDefine::Reload();
    }
    // A record in runs/ named to sort by `order`, with these events.
    std::filesystem::path Write(int order, std::vector<RunEvent> events, std::string tail = "") {
        RunRecord r;
        r.seed = 40 + static_cast<uint64_t>(order);
        r.settings = {{"skin", "0"}};
        r.events = std::move(events);
        const auto file = data / "runs" / ("run-000000000000" + std::to_string(order) + "-00.rec");
        std::filesystem::create_directories(file.parent_path());
        uint64_t last = 0;
        data.WriteFile("runs/" + file.filename().string(),
                       EncodeRunHeader(r) + EncodeRunEvents(r.events, last) + tail);
        return file;
    }
    testsupport::ScratchDataDir data;
    std::vector<std::string> events;
};

const std::vector<RunEvent> kPlayed = {
    {10, RunEventKind::Begin}, {10, RunEventKind::Fire, 1}, {120, RunEventKind::Hash, 7, 0, 99}};

TEST_F(UnfinishedRunTest, OnlyTheNewestRecordOfABegunRunWithASafePointAndNoEndIsOffered) {
    EXPECT_FALSE(UnfinishedRun::Find()) << "no records";
    const struct {
        const char* what;
        std::vector<RunEvent> events;
        std::string tail;
        bool offered;
    } cases[] = {
        {"played and cut off", kPlayed, "", true},
        {"cut off while a block was written", kPlayed, std::string("\x20\x45\x01", 3), true},
        {"ended", {kPlayed[0], kPlayed[2], {130, RunEventKind::End, 7, 0}}, "", false},
        {"never begun", {{120, RunEventKind::Hash, 0, 0, 5}}, "", false},
        {"no safe point yet", {kPlayed[0], kPlayed[1]}, "", false},
        {"damaged", kPlayed, std::string("\x02\x45\x01\x00\x00\x00\x00", 7), false},
    };
    int order = 1;
    for (const auto& c : cases) {
        Write(order++, c.events, c.tail);
        const auto run = UnfinishedRun::Find();
        EXPECT_EQ(run.has_value(), c.offered) << c.what;
        if (run) EXPECT_EQ(run->score, 7) << c.what;
    }
    // An older unfinished run behind a newer ended one is not offered either.
    Write(order++, kPlayed);
    Write(order++, {kPlayed[0], kPlayed[2], {130, RunEventKind::End, 7, 0}});
    EXPECT_FALSE(UnfinishedRun::Find());
}

// Ending it is a game over: the record says so (also when its last block was cut short), today's count
// and the analytics hear of one more run, and it is offered no more.
TEST_F(UnfinishedRunTest, EndingItCountsAGameOverAndEndsTheRecord) {
    const auto file = Write(1, kPlayed, std::string("\x20\x45\x01", 3));
    const int before = CommonDefine::PlayTimesOneDay();
    UnfinishedRun::Find()->Decline();
    EXPECT_EQ(CommonDefine::PlayTimesOneDay(), before + 1);
    EXPECT_EQ(events, std::vector<std::string>{"runs " + std::to_string(before + 1)});
    const RunRecordRead read = ReadRunRecordFile(file.string());
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_FALSE(read.tornTail);
    ASSERT_NE(read.record->Ending(), nullptr);
    EXPECT_EQ(read.record->Ending()->a, 7);
    EXPECT_FALSE(UnfinishedRun::Find());
}

// The settings go into the record as text and come back as the very same numbers: a talent's value that
// is not a round number in binary replays the same board.
TEST_F(UnfinishedRunTest, SettingsComeBackExactly) {
    CommonDefine::SetSpeedAddSlow(0.15f);
    CommonDefine::SetHitExtraTime(1.0f / 3);
    CommonDefine::SetSelectedSkinID(3);
    CommonDefine::SetClearScreenNum(7);
    RunRecord record;
    record.settings = CaptureRunSettings({true, false, 540, 960, nullptr});
    CommonDefine::SetSpeedAddSlow(0);
    CommonDefine::SetHitExtraTime(0);
    CommonDefine::SetSelectedSkinID(0);
    CommonDefine::SetClearScreenNum(-1);
    std::string why;
    ASSERT_TRUE(ApplyRunSettings(record, why)) << why;
    EXPECT_EQ(CommonDefine::SpeedAddSlow(), 0.15f);
    EXPECT_EQ(CommonDefine::HitExtraTime(), 1.0f / 3);
    EXPECT_EQ(CommonDefine::SelectedSkinID(), 3);
    EXPECT_EQ(CommonDefine::ClearScreenNum(), 7);
    const RunShape shape = RunShapeOf(record);
    EXPECT_TRUE(shape.tvMode);
    EXPECT_EQ(shape.screenWidth, 540);
    EXPECT_EQ(shape.screenHeight, 960);
    record.settings[0].second = "three";
    EXPECT_FALSE(ApplyRunSettings(record, why));
    EXPECT_NE(why.find("skin"), std::string::npos) << why;
}

}  // namespace
