// The run record's file: what is written reads back, damage of every kind is refused with a reason, a
// last block cut short by a kill is dropped and the rest kept, and the recorder keeps the newest few.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/record/RunRecord.h"
#include "game/record/RunRecorder.h"
#include "support/ScratchDataDir.h"

namespace {

using namespace GameClient;

RunRecord Sample() {
    RunRecord r;
    r.seed = 0xdeadbeefcafef00dull;
    r.startedAt = 1798934400;
    r.settings = {{"skin", "2"}, {"gift.slowRows", "0.150000006"}, {"screen", "540x960"}};
    r.events = {{63, RunEventKind::Begin},
                {63, RunEventKind::Fire, 2},
                {90, RunEventKind::FireRest, 1, 3},
                {120, RunEventKind::Hash, 7, 0, 0x0123456789abcdefull},
                {200, RunEventKind::State, static_cast<int>(GameState::Pause)},
                {200, RunEventKind::TimeScale, 0},
                {260, RunEventKind::Revive},
                {300, RunEventKind::End, 12, static_cast<int>(RunEnd::Over)}};
    return r;
}

// The header, then the events in two blocks, as a run writes them at two safe points.
std::string Bytes(const RunRecord& r) {
    uint64_t last = 0;
    const std::span<const RunEvent> events(r.events);
    std::string bytes = EncodeRunHeader(r);
    bytes += EncodeRunEvents(events.first(std::min<size_t>(4, events.size())), last);
    bytes += EncodeRunEvents(events.subspan(std::min<size_t>(4, events.size())), last);
    return bytes;
}

TEST(RunRecordFile, WhatIsWrittenReadsBack) {
    const RunRecord r = Sample();
    const RunRecordRead read = ReadRunRecord(Bytes(r));
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_FALSE(read.tornTail);
    EXPECT_EQ(read.record->seed, r.seed);
    EXPECT_EQ(read.record->startedAt, r.startedAt);
    EXPECT_EQ(read.record->settings, r.settings);
    EXPECT_EQ(read.record->events, r.events);
    ASSERT_NE(read.record->Ending(), nullptr);
    EXPECT_EQ(read.record->LastHash()->frame, 120u);
}

// A kill while a block is written leaves part of it: the blocks before it are the run up to its last safe
// point. Cut anywhere inside the header, there is no record.
TEST(RunRecordFile, ABlockCutShortIsDroppedAndTheRestKept) {
    const RunRecord r = Sample();
    const std::string whole = Bytes(r);
    uint64_t last = 0;
    const size_t headerAndFirst =
        EncodeRunHeader(r).size() + EncodeRunEvents(std::span(r.events).first(4), last).size();
    for (size_t cut = headerAndFirst + 1; cut < whole.size(); ++cut) {
        const RunRecordRead read = ReadRunRecord(std::string_view(whole).substr(0, cut));
        ASSERT_TRUE(read.record) << "cut at " << cut << ": " << read.error;
        EXPECT_TRUE(read.tornTail);
        EXPECT_EQ(read.record->events.size(), 4u);
        EXPECT_EQ(read.record->Ending(), nullptr);
    }
    for (size_t cut = 0; cut < EncodeRunHeader(r).size(); ++cut)
        EXPECT_FALSE(ReadRunRecord(std::string_view(whole).substr(0, cut)).record) << "cut at " << cut;
}

TEST(RunRecordFile, DamageIsRefusedWithAReason) {
    const std::string good = Bytes(Sample());
    RunRecord unknownKind = Sample();
    unknownKind.events = {{5, static_cast<RunEventKind>(42)}};
    RunRecord badColumn = Sample();
    badColumn.events = {{5, RunEventKind::Fire, 7}};
    RunRecord badState = Sample();
    badState.events = {{5, RunEventKind::State, 9}};
    RunRecord farFrame = Sample();
    farFrame.events = {{uint64_t{1} << 40, RunEventKind::Fire, 1}};
    std::string flipped = good;
    flipped[good.size() - 10] ^= 0x20;
    std::string longBlock =
        EncodeRunHeader(Sample()) + std::string("\xff\xff\xff\xff\x0f", 5) + std::string(64, 'E');
    std::string eventsFirst = std::string("GRUN") + Bytes(Sample()).substr(EncodeRunHeader(Sample()).size());
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a run record"},
        {"another file", "{\"frame\":1}", "not a run record"},
        {"magic alone", "GRUN", "no header"},
        {"a byte changed", flipped, "checksum"},
        {"an event of unknown kind", Bytes(unknownKind), "unknown kind"},
        {"a column off the board", Bytes(badColumn), "out of range"},
        {"a state that does not exist", Bytes(badState), "out of range"},
        {"an event days later", Bytes(farFrame), "too far"},
        {"a block longer than any", longBlock, "longer than any"},
        {"events before the header", eventsFirst, "not the run's header"},
    };
    for (const auto& c : cases) {
        const RunRecordRead read = ReadRunRecord(c.bytes);
        EXPECT_FALSE(read.record) << c.what;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
    }
}

// Every single byte changed, the reader refuses or reads a record without crashing.
TEST(RunRecordFile, EveryFlippedByteIsSurvived) {
    const std::string good = Bytes(Sample());
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0xA5);
        const RunRecordRead read = ReadRunRecord(bad);
        EXPECT_TRUE(read.record || !read.error.empty()) << "byte " << i;
    }
}

class RunRecorderFiles : public testing::Test {
  protected:
    RunRecord Header(int64_t startedAt) {
        RunRecord r;
        r.seed = static_cast<uint64_t>(startedAt) * 31;
        r.startedAt = startedAt;
        r.settings = {{"skin", "0"}};
        return r;
    }
    testsupport::ScratchDataDir data;
    std::filesystem::path folder = data / "runs";
};

TEST_F(RunRecorderFiles, TheNewestFewStayAndARunNeverBegunLeavesNothing) {
    for (int64_t t = 1; t <= 7; ++t) {
        RunRecorder recorder(folder, Header(1000 + t), GameState::Start, 1);
        recorder.Note(RunEventKind::Begin);
        recorder.EndFrame(0, 0, GameState::Running, 1);
    }
    const auto kept = ListRunRecords(folder);
    ASSERT_EQ(kept.size(), RunRecorder::kKeep);
    // The newest first: the last run's seed is in the first name.
    EXPECT_NE(kept.front().filename().string().find("00000000000079f1"), std::string::npos) << kept.front();
    {
        RunRecorder idle(folder, Header(2000), GameState::Start, 1);
        idle.End(RunEnd::Left, 0);
    }
    EXPECT_EQ(ListRunRecords(folder).size(), RunRecorder::kKeep);
}

// The recorder's own file, written at its safe points: the pause flushes, the hash every kHashEvery frames
// flushes, what came after the last safe point is not on disk until the next one.
TEST_F(RunRecorderFiles, SafePointsReachTheFile) {
    RunRecorder recorder(folder, Header(5), GameState::Start, 1);
    recorder.Note(RunEventKind::Begin);
    recorder.Note(RunEventKind::Fire, 1);
    for (uint64_t f = 1; f < RunRecorder::kHashEvery; ++f) recorder.EndFrame(0, 0, GameState::Running, 1);
    recorder.EndFrame(0xabc, 4, GameState::Running, 1);
    recorder.Note(RunEventKind::Fire, 3);
    RunRecordRead read = ReadRunRecordFile(recorder.File().string());
    ASSERT_TRUE(read.record) << read.error;
    ASSERT_EQ(read.record->events.size(), 3u);
    EXPECT_EQ(read.record->events[2].kind, RunEventKind::Hash);
    EXPECT_EQ(read.record->events[2].frame, RunRecorder::kHashEvery);
    recorder.BeginFrame(GameState::Pause, 1);
    read = ReadRunRecordFile(recorder.File().string());
    ASSERT_TRUE(read.record);
    ASSERT_EQ(read.record->events.size(), 5u);
    EXPECT_EQ(read.record->events[4].kind, RunEventKind::State);
}

// A continued run writes its record again up to the point it went on from, then appends.
TEST_F(RunRecorderFiles, AContinuedRunGoesOnInItsOwnFile) {
    std::filesystem::path file;
    {
        RunRecorder first(folder, Header(9), GameState::Start, 1);
        first.Note(RunEventKind::Begin);
        first.Note(RunEventKind::Fire, 0);
        file = first.File();
    }
    RunRecordRead read = ReadRunRecordFile(file.string());
    ASSERT_TRUE(read.record);
    {
        RunRecorder again(file, *read.record, 50, GameState::Pause, 1);
        again.Note(RunEventKind::Fire, 2);
        again.End(RunEnd::Over, 3);
    }
    read = ReadRunRecordFile(file.string());
    ASSERT_TRUE(read.record) << read.error;
    ASSERT_EQ(read.record->events.size(), 4u);
    EXPECT_EQ(read.record->events[2].frame, 50u);
    EXPECT_EQ(read.record->events[2].a, 2);
    EXPECT_NE(read.record->Ending(), nullptr);
    EXPECT_EQ(ListRunRecords(folder).size(), 1u);
}

}  // namespace
