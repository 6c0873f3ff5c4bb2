// Energy and skills on a headless board: the bar filling from cleared rows, each skill coming into play
// (at once, on a miss, or absorbing a penalty), their effects and durations, and the gift values.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/log/Log.h"
#include "support/PlaySkillsFixture.h"
#include "support/SimulatedPlayer.h"

namespace {

using GameClient::CommonDefine;
using GameClient::GameState;
using GameClient::LineItemState;
using GameClient::LineItemType;
using GameClient::OperateType;
using GameClient::SkillType;

// Each test starts on a run made fresh by SetUp. The tests that compare several cases call NewRun
// again inside their loops, since a skill left running or a part-filled bar would carry over into
// the next case.
class PlaySkills : public testsupport::PlaySkillsFixture {
  protected:
    void SetUp() override { NewRun(); }
};

// The skill code is given where its records come from and the screen's markers; none is made up.
TEST(PlaySkillsMaking, SourcesOrMarkersNotGivenAreRefusedByName) {
    // Gives back the refusal's text, or "<made>" when construction succeeds, so both outcomes
    // compare as plain strings. Only std::invalid_argument is turned into text; another exception
    // type would escape and fail the test.
    auto refusal = [](GameClient::SkillSources sources, GameClient::SkillMarkers markers) -> std::string {
        try {
            GameClient::PlaySkills skills(std::move(sources), std::move(markers));
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "<made>";
    };
    const auto marker = [](eng::Vec3) {};
    EXPECT_EQ(refusal(GameClient::SkillSources::FromClient(), {marker, marker}), "<made>");
    EXPECT_EQ(refusal(GameClient::SkillSources::FromClient(), {marker, {}}),
              "play's skills were made without showSpecialText");
    // With nothing given, the message must list all four missing names in one go, sources before
    // markers, rather than stop at the first.
    EXPECT_EQ(refusal({}, {}),
              "play's skills were made without selectedSkill, debuffByID, showSkillText, showSpecialText");
}

TEST_F(PlaySkills, RunStartLogsTheSelectionAndTakesTheSkillsDuration) {
    eng::LogCapture log;
    // The capture has to exist before Select, because the selection itself writes the log line.
    // The duration is already on the board at this point although no skill is active.
    Select(SkillType::SpeedLow, 8);
    EXPECT_TRUE(log.Contains("当前选择技能ID:3"));
    EXPECT_EQ(board->duraTime, 8);
    EXPECT_FALSE(board->isActiveSkill);
}

TEST_F(PlaySkills, ClearedRowsFillBothBarsAndAFullBarFiresTheSkill) {
    Select(SkillType::MultiCoin, 12, 2.7f);
    ClearBottomRow();
    EXPECT_EQ(Energy(), 2.5f);
    EXPECT_EQ(play.energy.bottomRight.CurrentHP(), 2.5f);
    // The multiplier applies to the row's 2.5: the bar goes from 2.5 to 2.5 + 2 * 2.5 = 7.5. It is
    // put back to 1 below so that the next row brings exactly the 2.5 missing from 97.5.
    CommonDefine::GainEnergyExtra = 2;
    ClearBottomRow();
    EXPECT_EQ(Energy(), 7.5f) << "the run's energy multiplier";
    CommonDefine::GainEnergyExtra = 1;
    SetEnergy(97.5f);
    eng::LogCapture log;
    ClearBottomRow();
    EXPECT_TRUE(board->isActiveSkill);
    EXPECT_EQ(board->duraTime, 12);
    EXPECT_EQ(CommonDefine::GainCoinExtra, 2) << "the skill value is cut to a whole number";
    EXPECT_EQ(Energy(), 0);
    EXPECT_TRUE(log.Contains("激活技能:1"));
}

TEST_F(PlaySkills, SkillsThatStartAtOnceSwitchTheirModifierAndEndWithTheirTime) {
    struct Case {
        SkillType kind;
        bool (*on)();
    };
    // The value selected below is 3.9, which is cut to 3 for the coin and score multipliers. Same
    // and Immune are plain switches and ignore it.
    const Case cases[] = {
        {SkillType::MultiCoin, [] { return CommonDefine::GainCoinExtra == 3; }},
        {SkillType::Score, [] { return CommonDefine::GainScoreExtra == 3; }},
        {SkillType::Same, [] { return CommonDefine::isSameType; }},
        {SkillType::Immune, [] { return CommonDefine::isImmune; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        NewRun();
        Select(c.kind, 0.5f, 3.9f);
        // One row takes the bar to 101.5, past the 100 that fires the skill. The bar then reads 0,
        // so the 1.5 left over is not carried into the next fill.
        SetEnergy(99);
        ClearBottomRow();
        ASSERT_TRUE(board->isActiveSkill);
        EXPECT_TRUE(c.on());
        EXPECT_EQ(Energy(), 0);
        RunFor(0.3f);
        EXPECT_TRUE(board->isActiveSkill);
        EXPECT_TRUE(c.on());
        RunFor(0.3f);
        // The run must still be going here. Otherwise the modifier could have been switched off by
        // the run's end instead of by the 0.5 s running out, 0.6 s after the start.
        ASSERT_EQ(board->curGameState, GameState::Running);
        EXPECT_FALSE(board->isActiveSkill);
        EXPECT_FALSE(c.on());
        EXPECT_EQ(board->duraTime, 0);
    }
}

TEST_F(PlaySkills, ScoreAndSameSkillsChangeWhatARowScores) {
    Select(SkillType::Score, 10, 2);
    SetEnergy(100);
    ClearBottomRow();  // fires the skill; this row already scored
    const int before = score.scoreNumber;
    ClearBottomRow();
    EXPECT_EQ(score.scoreNumber - before, 2);

    NewRun();
    score.Reset();
    Select(SkillType::Same, 10);
    SetEnergy(100);
    ClearBottomRow();
    // Without the Same skill this factor would count in the score. The first row gave 1 before the
    // skill fired and the second gives 1 despite the 4, hence 2 in total.
    CommonDefine::ScoreTimes = 4;
    ClearBottomRow();
    EXPECT_EQ(score.scoreNumber, 2) << "one point a row while the Same skill runs";
    EXPECT_EQ(board->lineItems.back()->lineItemType, LineItemType::Normal);
}

TEST_F(PlaySkills, ImmunityLogsItsNameAndTime) {
    CommonDefine::SetGiftParams(9, 0.5f, 0);
    eng::LogCapture log;
    Select(SkillType::Immune, 6);
    SetEnergy(100);
    ClearBottomRow();
    // The log carries the selected 6 seconds, while the board runs 6 * 1.5 = 9 with the gift's
    // half added.
    EXPECT_TRUE(log.Contains("激活技能:技能7:::6"));
    EXPECT_FLOAT_EQ(board->duraTime, 9) << "the skill gift lengthens it";
}

TEST_F(PlaySkills, ExplodeOnAMissClearsALayerCountPlusOneRows) {
    struct Case {
        float energy;
        int rows;
    };
    // A layer holds 100 and a started one counts: 230 is in its third layer, so 3 + 1 = 4 rows go,
    // while exactly 100 is still one layer, so 2 go.
    for (const Case c : {Case{230, 4}, {100, 2}}) {
        SCOPED_TRACE(c.energy);
        NewRun();
        score.Reset();
        Select(SkillType::Explode);
        SetEnergy(c.energy);
        // Remembered by address before the miss: the first row above those about to go. Finding it
        // at the bottom afterwards shows that exactly c.rows rows went and nothing was pushed in
        // below it.
        GameClient::LineItem* survivor = &Row(c.rows);
        const size_t rowsBefore = board->lineItems.size();
        board->comboHit = 3;
        Miss();
        EXPECT_EQ(score.scoreNumber, c.rows);
        EXPECT_EQ(&Row(0), survivor) << "no miss row came in";
        EXPECT_EQ(board->lineItems.size(), rowsBefore);
        EXPECT_EQ(Energy(), 0);
        EXPECT_EQ(board->comboHit, 0);
        EXPECT_TRUE(board->isshortPause);
        Frames(40);
        const float c0 = board->BottomCellWorldY();
        // The red line settles one unit above the bottom cell, or at limitYTop once that cell is
        // itself higher than the limit. The frames before this give it time to get there.
        const float expected = c0 > board->limitYTop ? board->limitYTop : c0 + 1;
        EXPECT_NEAR(scene.redLine->WorldPosition().y, expected, 0.05f);
    }
}

TEST_F(PlaySkills, AMissWithoutAFullBarOrWithAnotherSkillIsAnOrdinaryMiss) {
    // Two separate reasons for no skill: Explode has only 90 of the 100 it needs, and Block has a
    // full bar but does not answer to a miss. In both cases the energy must stay untouched.
    for (SkillType kind : {SkillType::Explode, SkillType::Block}) {
        NewRun();
        Select(kind);
        SetEnergy(kind == SkillType::Block ? 100 : 90);
        const size_t rowsBefore = board->lineItems.size();
        Miss();
        EXPECT_EQ(board->lineItems.size(), rowsBefore + 1) << "the miss row";
        EXPECT_EQ(ShownCells(0), 1);
        EXPECT_EQ(Energy(), kind == SkillType::Block ? 100 : 90);
    }
}

TEST_F(PlaySkills, AutoOnAMissFiresByItselfForTenSeconds) {
    CommonDefine::SetGiftParams(9, 0.5f, 0);
    // Neither the 3 seconds given here nor the gift's extra half may count: together they would
    // make 4.5, yet the skill runs for its own 10.
    Select(SkillType::Auto, 3);
    SetEnergy(100);
    StartRunning();
    Miss();
    EXPECT_TRUE(board->isActiveSkill);
    EXPECT_NEAR(board->duraTime, 10, 0.05f) << "its own time, not lengthened";
    EXPECT_EQ(CommonDefine::curOperateType, OperateType::Auto);
    EXPECT_EQ(CommonDefine::ShootSpeed, 2);
    EXPECT_EQ(CommonDefine::GainEnergyExtra, 0);
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(skillMarkers, 1);
    EXPECT_NEAR(skillMarkerAt.y, scene.redLine->WorldPosition().y, 0.1f) << "at the red line";
    const int scoreBefore = score.scoreNumber;
    RunFor(1);
    EXPECT_GT(score.scoreNumber, scoreBefore + 2) << "the board shoots by itself";
    EXPECT_EQ(Energy(), 0) << "no energy while it runs";
    EXPECT_FLOAT_EQ(board->realMoveSpeed, 5);
    // Cuts the remaining time short so the ending can be checked without playing out ten seconds,
    // in which the run might end by itself.
    board->duraTime = 0.05f;
    RunFor(0.1f);
    EXPECT_FALSE(board->isActiveSkill);
    EXPECT_EQ(CommonDefine::curOperateType, OperateType::Manual);
    EXPECT_EQ(CommonDefine::ShootSpeed, 1);
    EXPECT_EQ(CommonDefine::GainEnergyExtra, 1);
}

TEST_F(PlaySkills, SpeedLowInTheOpeningNeverSpeedsTheRowsUp) {
    Select(SkillType::SpeedLow, 1);
    RunFor(0.1f);
    const float opening = board->realMoveSpeed;
    // The skill's pace is 1, so only while the board is slower than that could using it speed the
    // rows up. Without this check the test could pass without meeting the case.
    ASSERT_LT(opening, 0.8f) << "the opening goes slower than the skill's pace";
    SetEnergy(100);
    Miss();
    EXPECT_TRUE(board->isActiveSkill);
    // The shot's flight adds a few frames of the opening's rise, never the jump to the skill's pace.
    EXPECT_LT(board->realMoveSpeed, opening + 0.02f);
}

TEST_F(PlaySkills, SpeedLowOnAMissSlowsTheBoardAndEveryUseLastsItsTime) {
    Select(SkillType::SpeedLow, 1);
    board->playSeconds = board->values.openingRampSeconds;  // past the opening
    RunFor(0.1f);
    const float speed = board->realMoveSpeed;
    // The second use shows that the duration is taken afresh each time: the first leaves the
    // board's time used up, and a skill starting from that would end at once.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        SetEnergy(100);
        Miss();
        EXPECT_TRUE(board->isActiveSkill);
        EXPECT_NEAR(board->realMoveSpeed, 1, 0.05f);
        EXPECT_NEAR(board->beforeDeadSpeed, speed, 0.05f);
        EXPECT_NEAR(board->duraTime, 1, 0.05f);
        RunFor(0.08f);
        EXPECT_GT(board->realMoveSpeed, 1) << "climbs back";
        EXPECT_LT(board->realMoveSpeed, speed);
        RunFor(1);
        EXPECT_FALSE(board->isActiveSkill);
        EXPECT_NEAR(board->realMoveSpeed, speed, 0.2f);
    }
}

TEST_F(PlaySkills, BlockLetsARedRowClearWithOneHitAndEmptiesTheBar) {
    Select(SkillType::Block);
    SetEnergy(100);
    SetRow(0, LineItemType::Red, 2);
    SetRow(1, LineItemType::Normal, 0);
    Fire(2);
    EXPECT_EQ(score.scoreNumber, 1);
    EXPECT_EQ(Energy(), 2.5f) << "used up by the fill; the cleared row then gave its energy";
}

TEST_F(PlaySkills, GiftsLengthenSkillsAndLeaveEnergyAfterAReset) {
    CommonDefine::SetGiftParams(9, 0.25f, 0);
    // Of the 100 spent, 0.3 stays in the bar, so it restarts at 30 and the next row makes 32.5.
    // The time becomes 8 * 1.25 = 10.
    CommonDefine::SetGiftParams(3, 0.3f, 1);
    Select(SkillType::Score, 8);
    SetEnergy(100);
    ClearBottomRow();
    EXPECT_FLOAT_EQ(board->duraTime, 10);
    EXPECT_NEAR(Energy(), 30, 1e-4);
    ClearBottomRow();
    EXPECT_NEAR(Energy(), 32.5f, 1e-4);
}

TEST_F(PlaySkills, AnUnownedSelectionPlaysWithoutASkill) {
    Select(SkillType::Explode);
    // Only the source's answer changes, after the run was set up with Explode. The same 230 energy
    // that clears four rows for an owned skill now does nothing and is kept.
    selected = nullptr;
    SetEnergy(230);
    const size_t rowsBefore = board->lineItems.size();
    Miss();
    EXPECT_EQ(board->lineItems.size(), rowsBefore + 1);
    EXPECT_EQ(Energy(), 230);
}

TEST_F(PlaySkills, TakingTheHooksOffLeavesThePlainBoard) {
    play.Uninstall();
    EXPECT_FALSE(board->hooks.isEnergyFull);
    EXPECT_FALSE(board->hooks.applyDebuff);
    EXPECT_TRUE(board->hooks.showResult) << "the screen's hooks stay";
    ClearBottomRow(LineItemType::Green);
    EXPECT_FALSE(board->isActiveSpecial);
}

TEST_F(PlaySkills, WholeRunsWithEverySkillEndCleanly) {
    for (int id = 0; id <= static_cast<int>(SkillType::Immune); ++id) {
        SCOPED_TRACE(id);
        NewRun();
        score.Reset();
        Select(static_cast<SkillType>(id), 4, 2);
        eng::LogCapture log;
        testsupport::SimulatedPlayer player(0.25f);
        const float dt = 1.0f / 60;
        // The 600 seconds only bound the loop; the run has to end by death before that, or the
        // assertion after it fails.
        for (float played = 0; played < 600 && board->curGameState != GameState::Over; played += dt) {
            const int quarter = player.Decide(*board, dt);
            if (quarter >= 0)
                Tap(quarter);
            else
                Frame(dt);
        }
        ASSERT_EQ(board->curGameState, GameState::Over);
        EXPECT_GT(score.scoreNumber, 40) << "the bar was full at least once";
        // These ids start as soon as the bar fills, MultiCoin being 1 and Immune 7. The others
        // wait for a miss or a penalty that a given run need not bring, so no log line is demanded
        // of them.
        const bool firesAtOnce = id == 1 || id == 4 || id == 5 || id == 7;
        if (firesAtOnce) {
            EXPECT_TRUE(log.Contains("激活技能:"));
        }
        EXPECT_FALSE(board->isActiveSkill);
        EXPECT_FALSE(board->isActiveSpecial);
        // The modifiers are static and outlive the run, so one left on at death would leak into
        // the next id's run.
        EXPECT_FALSE(play.curTwist.Enabled());
        EXPECT_FALSE(CommonDefine::IsMirror);
        EXPECT_FALSE(CommonDefine::isImmune);
        EXPECT_FALSE(CommonDefine::isSameType);
        EXPECT_EQ(CommonDefine::curOperateType, OperateType::Manual);
        Frames(40);
    }
}

}  // namespace
