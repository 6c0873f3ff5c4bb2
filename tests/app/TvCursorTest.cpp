// The TV column cursor in the real game (headless, the app's own wiring, TV mode from the tvMode setting)
// on every skin's board: drawn round the chosen column's launch pad, and seen against the board beside it
// with a contrast of at least 3:1 (the least for a control's outline in the web's accessibility rules),
// measured on the drawn frame. The frames are written to test-shots/ for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "client/Settings.h"
#include "engine/fs/Paths.h"
#include "game/MoveBoardController.h"
#include "game/screen/GamePanel.h"
#include "game/screen/SessionServices.h"
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"
#include "progress/skin/SkinModule.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "support/WholeGame.h"
#include "ui/MenuScene.h"
#include "ui/NodeSearch.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/menu/MainBoard.h"

namespace {

using namespace GameClient;

// Relative luminance of an sRGB colour (WCAG 2.1).
double Luminance(eng::Color c) {
    auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(eng::Color a, eng::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class TvCursorTest : public testing::Test, protected testsupport::WholeGame {
  protected:
    TvCursorTest() { Settings::Override("tvMode", "true"); }
    ~TvCursorTest() override { Settings::Reset(); }
};

TEST_F(TvCursorTest, TheCursorRingStandsOutOnEverySkinsBoard) {
    host.Start();
    Steps(60);
    ASSERT_TRUE(Client::IsInited());
    ASSERT_TRUE(Client::Ins()->Config.TVMode) << "the tvMode setting turns TV mode on";
    const std::vector<Skin> skins = Client::Ins()->Skin->GetSkins();
    ASSERT_GE(skins.size(), 6u);
    double worst = 1e9;
    std::string worstSkin;
    for (const Skin& skin : skins) {
        SCOPED_TRACE(skin.Name_en);
        // The menu of a save not signed in today opens the sign-in dialog, with its banner over the bottom
        // strip; Back closes both, as a player does before pressing Play.
        ASSERT_TRUE(eng::Input::Main().InjectKey("Escape"));
        Steps(30);
        Client::Ins()->Skin->Unlock(skin.ID);
        ASSERT_TRUE(Client::Ins()->Skin->Select(skin.ID));
        ASSERT_NE(GamePanel::Show(), nullptr);
        Steps(40);
        const MoveBoardController& board = *MoveBoardController::instance;
        eng::Node* cursor = KaloUI::FindDescendant(*board.GetNode().Parent(), "ColumnCursor");
        ASSERT_TRUE(cursor && cursor->ActiveInHierarchy()) << "the cursor shows in TV mode";

        // World units to window pixels: the board's width fills the window's, centred.
        const float perUnit = app.GetScreen().Width() / board.values.worldWidth;
        const eng::Vec3 at = cursor->WorldPosition();
        const float cx = app.GetScreen().Width() / 2.f + at.x * perUnit;
        const float cy = app.GetScreen().Height() / 2.f - at.y * perUnit;
        const float half = board.values.cursorSize.x / 2 * perUnit;
        std::optional<eng::Image> frame =
            testsupport::CaptureShot(app, host, "tv-cursor-" + skin.Name_en + ".png");
        ASSERT_TRUE(frame);
        // On the ring's right (towards the next column): its yellow band lies 76 to 88 % of its half width
        // out from its middle, the dark rim round it at 88 to 92 %; the board shows between it and the next
        // pad.
        const eng::Color ring = frame->At(static_cast<int>(cx + half * 0.82f), static_cast<int>(cy));
        const eng::Color rim = frame->At(static_cast<int>(cx + half * 0.90f), static_cast<int>(cy));
        const eng::Color beside = frame->At(static_cast<int>(cx + half * 1.15f), static_cast<int>(cy));
        EXPECT_GT(ring.r, 200) << "the yellow band is where the ring is drawn";
        const double contrast = std::max(Contrast(ring, beside), Contrast(rim, beside));
        EXPECT_GE(contrast, 3.0);
        std::printf("cursor contrast on %s: band %.2f, rim %.2f\n", skin.Name_en.c_str(),
                    Contrast(ring, beside), Contrast(rim, beside));
        if (contrast < worst) worst = contrast, worstSkin = skin.Name_en;
        host.Runtime().world.LoadScene("Menu");
        Steps(30);
    }
    std::printf("worst cursor contrast: %.2f on %s\n", worst, worstSkin.c_str());
    app.RequestQuit();
}

}  // namespace
