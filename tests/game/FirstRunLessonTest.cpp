// The guided first run on the game screen, played as a new player plays it: by mouse taps, by the
// column keys, and by the TV remote's cursor and OK.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIText.h"
#include "game/LineItem.h"
#include "support/GameScreenFixture.h"

namespace {

using GameClient::CommonDefine;
using GameClient::FirstRunLesson;
using GameClient::GameState;
using Step = GameClient::FirstRunLesson::Step;
using KaloPlugin::Localization::LocalizedUtil;

enum class Way { Mouse, Keys, Remote };

class FirstRunLessonTest : public testsupport::GameScreenFixture {
  protected:
    // The lesson is offered while this flag is down, so it has to be lowered before a test calls
    // Open.
    FirstRunLessonTest() { CommonDefine::SetFirstRunTaught(false); }

    // One shot into screen quarter `quarter` the way a player of `way` fires, then time for it to land.
    void Fire(Way way, int quarter) {
        switch (way) {
            case Way::Mouse: {
                // The middle of the quarter on a screen 1080 wide: 135, 405, 675 and 945 for
                // quarters 0 to 3.
                const int x = 1080 * (2 * quarter + 1) / 8;
                Mouse(SDL_MOUSEBUTTONDOWN, x);
                // Press and release fall in different frames, as they do with a real click.
                Frame();
                Mouse(SDL_MOUSEBUTTONUP, x);
                break;
            }
            case Way::Keys:
                // The digit key codes follow one another, so quarter 0 is key 1 and quarter 3 is
                // key 4.
                Press(SDLK_1 + quarter);
                break;
            case Way::Remote:
                // Three steps left reach quarter 0 from wherever the cursor stands, then the steps
                // right count from there. This relies on the cursor stopping at the left edge and
                // not wrapping round.
                for (int i = 0; i < 3; ++i) Press(SDLK_LEFT);
                for (int i = 0; i < quarter; ++i) Press(SDLK_RIGHT);
                Press(SDLK_RETURN);
                break;
        }
        Frames(40);
    }
    void Press(SDL_Keycode key) {
        Key(key);
        Frame();
        // The key is let go in a frame of its own, so that the same key can be pressed again as a
        // new press.
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.keysym.sym = key;
        queued.push_back(up);
        Frame();
    }
    void Mouse(Uint32 type, int x) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = 1000;
        queued.push_back(e);
    }
    const FirstRunLesson& Lesson() { return Board().lesson; }
    int Guided() { return Lesson().GuidedColumn(Board()); }
    // A column the step does not ask for.
    int Other() { return (Guided() + 1) % 4 == Guided() ? 0 : (Guided() + 2) % 4; }
    std::string GuideText() {
        eng::Node* text = Panel().Control("TipText");
        // A missing control gives an empty text, so the comparison in the test fails instead of
        // the test crashing.
        return text ? text->GetBehaviour<eng::UIText>()->Text() : "";
    }
    float BottomY() { return Board().BottomCellWorldY(); }
};

TEST_F(FirstRunLessonTest, TheRowsWaitForTheGapThenAMissIsShownAndClearedThenPlayGoesOn) {
    Open();
    ASSERT_EQ(Lesson().CurrentStep(), Step::FillTheGap);
    EXPECT_TRUE(Panel().IsGuideShown());
    EXPECT_EQ(GuideText(), LocalizedUtil::T("GamePanel_Lesson_FillTheGap"));

    // A tap beside the gap starts nothing moving and fires nothing.
    const size_t rows = Board().lineItems.size();
    const int other = Other();
    // The chosen column must be solid at the bottom, or the tap would not be a stray one.
    ASSERT_TRUE(Board().lineItems.front()->Cell(other).IsShown());
    Fire(Way::Mouse, other);
    const float held = BottomY();
    Seconds(5);
    EXPECT_EQ(Board().lineItems.size(), rows) << "the stray tap fired a block";
    EXPECT_FLOAT_EQ(BottomY(), held) << "the rows moved before the right shot";
    EXPECT_EQ(Lesson().CurrentStep(), Step::FillTheGap);
    EXPECT_TRUE(Panel().IsGuideShown());

    Fire(Way::Mouse, Guided());
    ASSERT_EQ(Lesson().CurrentStep(), Step::TryAMiss);
    EXPECT_EQ(Panel().scoreNumber, 1);
    EXPECT_EQ(GuideText(), LocalizedUtil::T("GamePanel_Lesson_TryAMiss"));
    // The finger has moved over a solid bottom cell.
    const float fingerX = Panel().Control("PosFinger")->LocalPosition().x;
    EXPECT_FLOAT_EQ(fingerX, Board().values.columnX[static_cast<size_t>(Guided())]);
    // The guided column changes its meaning with the step: in the first step it was the gap, here
    // it is a solid cell, because a miss is what the player is to see.
    EXPECT_TRUE(Board().lineItems.front()->Cell(Guided()).IsShown());

    Fire(Way::Mouse, Guided());
    ASSERT_EQ(Lesson().CurrentStep(), Step::ClearTheStray);
    EXPECT_EQ(GuideText(), LocalizedUtil::T("GamePanel_Lesson_ClearTheStray"));
    int gaps = 0;
    for (int k = 0; k < GameClient::LineItem::kCells; ++k)
        gaps += !Board().lineItems.front()->Cell(k).IsShown();
    // The shot stuck below the solid cell and became a new bottom row with one of four cells
    // filled.
    EXPECT_EQ(gaps, 3) << "the miss left a row with one block under the others";
    const float strayY = BottomY();
    Seconds(3);
    EXPECT_FLOAT_EQ(BottomY(), strayY) << "the rows still wait";

    // Three gaps need three shots at the least. The guided column is asked for again before each
    // shot, since it moves on as the gaps fill, and the limit of six ends the loop if the lesson
    // never lets go.
    for (int shot = 0; shot < 6 && Lesson().HoldsBoard(); ++shot) Fire(Way::Mouse, Guided());
    ASSERT_EQ(Lesson().CurrentStep(), Step::Off);
    EXPECT_TRUE(CommonDefine::FirstRunTaught());
    EXPECT_EQ(GuideText(), LocalizedUtil::T("GamePanel_Lesson_Go"));
    const float released = BottomY();
    Seconds(1);
    EXPECT_LT(BottomY(), released) << "play goes on: the rows move";
    // Together with the second already waited, this runs past the time the closing words stay up.
    Seconds(GameClient::GamePanel::kLessonGoSeconds);
    EXPECT_FALSE(Panel().IsGuideShown());

    // Once is enough: the next run starts as every run does.
    Panel().RestartGame();
    Frames(30);
    EXPECT_FALSE(Lesson().HoldsBoard());
    EXPECT_EQ(GuideText(), LocalizedUtil::T("GamePanel_FingerSlide_TipText"));
}

TEST_F(FirstRunLessonTest, KeysAndTheRemotePlayTheSameLesson) {
    for (Way way : {Way::Keys, Way::Remote}) {
        SCOPED_TRACE(way == Way::Keys ? "keys" : "remote");
        // The pass before has finished the lesson and raised the flag, so it is lowered again for
        // the second way of playing.
        CommonDefine::SetFirstRunTaught(false);
        GameClient::GamePanel::boardOptions.tvMode = way == Way::Remote;
        // The screen left open by the first pass is closed and given frames to go away, so that
        // Open sets up a new one.
        if (GameClient::GamePanel::Ins()) Panel().BackToMain();
        Frames(30);
        Open();
        ASSERT_EQ(Lesson().CurrentStep(), Step::FillTheGap);
        // The plain course takes five guided shots: one for the gap, one miss, three to complete
        // the stray row. The limit of eight leaves some room without letting the loop run on.
        for (int shot = 0; shot < 8 && Lesson().HoldsBoard(); ++shot) {
            if (shot == 0) Fire(way, Other());  // a shot the step does not ask for changes nothing
            Fire(way, Guided());
        }
        EXPECT_EQ(Lesson().CurrentStep(), Step::Off);
        EXPECT_TRUE(CommonDefine::FirstRunTaught());
        EXPECT_EQ(Board().curGameState, GameState::Running);
    }
}

TEST_F(FirstRunLessonTest, APlayerWithABestScoreFromBeforeIsNotSentBackToSchool) {
    // The flag is still down from the constructor, so the stored best score alone keeps the lesson
    // away.
    CommonDefine::SetMaxScore(40);
    Open();
    EXPECT_FALSE(Lesson().HoldsBoard());
    EXPECT_EQ(GuideText(), LocalizedUtil::T("GamePanel_FingerSlide_TipText"));
}

}  // namespace
