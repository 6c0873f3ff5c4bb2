// The energy bar's drawn data (layers, colours, fill, texts), the two bars' reset with the recovery gift,
// and the wave effect's data.
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "game/record/PlayRandom.h"
#include "game/skills/EnergyBars.h"
#include "game/skills/WaveEffect.h"
#include "progress/common/CommonDefine.h"
#include "support/ScratchDataDir.h"

namespace {

using GameClient::CommonDefine;
using GameClient::MultyPlayerHPCtrl;

TEST(EnergyBar, DrawsLayersColoursAndFillFromTheEnergy) {
    struct Case {
        float hp;
        int layer;
        float fill;
        const char* layerText;
        const char* info;
        int foreground;  // 1-based colour, 0: not checked
        int background;  // 1-based colour, 0: hidden
    };
    // A layer holds 100 here, and the count rounds up: 230 is two full layers and 30 of a third,
    // so fill 0.3 in colour 3 over colour 2. An exact multiple shows a full top layer, not an
    // empty new one: 600 is layer 6 with fill 1. Its colours show the cycle of five: layer 6 takes
    // colour 1 again, over colour 5.
    for (const Case c : {Case{0, 0, 0, "0", "0", 0, 0},
                         {2.5f, 1, 0.025f, "X1", "2.5", 1, 0},
                         {100, 1, 1, "X1", "100", 1, 0},
                         {102.5f, 2, 0.025f, "X2", "102.5", 2, 1},
                         {230, 3, 0.3f, "X3", "230", 3, 2},
                         {600, 6, 1, "X6", "600", 1, 5}}) {
        MultyPlayerHPCtrl bar;
        bar.SetCurrentHP(c.hp);
        const MultyPlayerHPCtrl::Drawn& shown = bar.Shown();
        EXPECT_EQ(bar.LayerNum(), c.layer) << c.hp;
        EXPECT_NEAR(shown.fill, c.fill, 1e-5) << c.hp;
        EXPECT_EQ(shown.CurrentHPLayer, c.layerText) << c.hp;
        EXPECT_EQ(shown.CurrentHPInfo, c.info) << c.hp;
        if (c.foreground) {
            EXPECT_EQ(shown.foregroundColor, bar.hpColors[c.foreground - 1]) << c.hp;
        }
        EXPECT_EQ(shown.backgroundShown, c.background != 0) << c.hp;
        if (c.background) {
            EXPECT_EQ(shown.backgroundColor, bar.hpColors[c.background - 1]) << c.hp;
        }
    }
}

TEST(EnergyBar, LayerSizeOnlyChangesTheLayersAndNeverGoesBelowZero) {
    MultyPlayerHPCtrl bar;
    bar.singleLayerHP = 50;
    // 120 in layers of 50 gives 50 + 50 + 20, so three layers with the top one at 20 / 50 = 0.4.
    bar.ChangeHP(120);
    EXPECT_EQ(bar.LayerNum(), 3);
    EXPECT_NEAR(bar.Shown().fill, 0.4f, 1e-5);
    bar.ChangeHP(-500);
    EXPECT_EQ(bar.CurrentHP(), 0);
    EXPECT_EQ(bar.LayerNum(), 0);
    EXPECT_EQ(bar.Shown().CurrentHPLayer, "0");
    bar.singleLayerHP = 0;  // a broken layout value draws one layer instead of dividing by zero
    bar.SetCurrentHP(30);
    EXPECT_EQ(bar.LayerNum(), 1);
    EXPECT_EQ(bar.Shown().fill, 1);
}

TEST(EnergyBars, FullnessIsAHundredAndBothBarsMoveTogether) {
    GameClient::EnergyBars bars;
    bars.bottomLeft.singleLayerHP = 30;  // does not change when the bar is full
    bars.ChangeHP(97.5f);
    EXPECT_FALSE(bars.IsEnergyFull());
    bars.ChangeHP(2.5f);
    EXPECT_TRUE(bars.IsEnergyFull());
    EXPECT_EQ(bars.bottomRight.CurrentHP(), 100);
    // The layers do follow the left bar's size: 100 in layers of 30 rounds up to 4, although
    // fullness stayed at 100.
    EXPECT_EQ(bars.GetEnergyLayer(), 4);
}

TEST(EnergyBars, ResetKeepsTheGiftsShareWithTheGiftsChance) {
    testsupport::ScratchDataDir data;
    CommonDefine::Reload();
    GameClient::EnergyBars bars;
    bars.ChangeHP(230);
    bars.ResetEnergy();
    EXPECT_EQ(bars.bottomLeft.CurrentHP(), 0) << "no gift: the bar empties";
    EXPECT_EQ(bars.GetEnergyLayer(), 0);

    CommonDefine::SetGiftParams(3, 0.3f, 1);
    // The first round goes from 100 to 30, the later ones from 130 to 30 and not to 39. What is
    // kept is therefore a fixed 0.3 of one hundred, not of the energy at hand, and it does not
    // pile up over repeated resets.
    for (int i = 0; i < 20; ++i) {
        bars.ChangeHP(100);
        bars.ResetEnergy();
        ASSERT_NEAR(bars.bottomLeft.CurrentHP(), 30, 1e-4);
        ASSERT_NEAR(bars.bottomRight.CurrentHP(), 30, 1e-4);
    }

    CommonDefine::SetGiftParams(3, 0.3f, 0.5f);
    // Both generators are seeded so that the count below comes out the same on each run.
    eng::Random::Seed(11);
    GameClient::PlayRandom::Seed(11);
    int kept = 0;
    for (int i = 0; i < 400; ++i) {
        bars.ChangeHP(100);
        bars.ResetEnergy();
        // Whatever was kept before, a reset without the gift's luck goes to 0, so a bar above 0
        // marks a lucky round.
        kept += bars.bottomLeft.CurrentHP() > 0 ? 1 : 0;
    }
    // At a chance of 0.5 the 400 rounds average 200 with a standard deviation of 10, so these
    // bounds lie six deviations out on either side.
    EXPECT_GT(kept, 140);
    EXPECT_LT(kept, 260);
}

TEST(WaveEffect, MovesOnlyWhileOnAndScalesToTheOutput) {
    GameClient::WaveEffect wave;
    const GameClient::WaveSceneValues scene;
    wave.Set(scene.Swing());
    wave.Update(1);
    EXPECT_EQ(wave.Time(), 0) << "off: no motion";
    EXPECT_EQ(wave.AmplitudeFor(1080), 0);
    wave.Enable();
    wave.Update(0.5f);
    EXPECT_FLOAT_EQ(wave.Phase(), scene.swinSpeed * 0.5f);
    // The aim is meant for an output 1080 high or wide; at 540 the amplitude is half of it, so the
    // wave looks the same at any size.
    EXPECT_FLOAT_EQ(wave.AmplitudeFor(540), scene.swinAim / 2);
    EXPECT_EQ(wave._frequency, scene.swinFrequency);
    wave.Enable();  // already on: the motion goes on
    EXPECT_FLOAT_EQ(wave.Time(), 0.5f);
    wave.Disable();
    wave.Enable();
    // Switching on after having been off starts the motion from 0, unlike the repeated Enable
    // above.
    EXPECT_EQ(wave.Time(), 0);
    wave.Set(scene.Wave());
    EXPECT_EQ(wave._aim, scene.waveAim);
    EXPECT_EQ(wave._speed, scene.waveSpeed);
}

}  // namespace
