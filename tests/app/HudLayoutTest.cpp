// The game screen's HUD in the real game at window shapes from narrow to wide: the coin counter, the
// score, the pause button and both energy bars stay over the board (1080 reference pixels wide, centred),
// never out over the side bars of a wide window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "engine/fs/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/MoveBoardController.h"
#include "game/screen/GamePanel.h"
#include "game/screen/SessionServices.h"
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "support/WholeGame.h"
#include "ui/MenuScene.h"
#include "ui/NodeSearch.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/menu/MainBoard.h"

namespace {

using namespace GameClient;

struct WindowShape {
    int w, h;
};
void PrintTo(const WindowShape& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

class HudLayoutTest : public testing::TestWithParam<WindowShape>, protected testsupport::WholeGame {
  protected:
    HudLayoutTest()
        : WholeGame([] {
              eng::AppOptions options = testsupport::HeadlessOptions(0);
              options.width = GetParam().w;
              options.height = GetParam().h;
              return options;
          }()) {}
};

TEST_P(HudLayoutTest, TheHudStaysOverTheBoard) {
    host.Start();
    Steps(60);
    ASSERT_TRUE(Client::IsInited());
    ASSERT_NE(GamePanel::Show(), nullptr);
    Steps(30);
    GamePanel* panel = GamePanel::Ins();
    ASSERT_NE(panel, nullptr);
    const MoveBoardController& board = *MoveBoardController::instance;

    // The canvas scale turns reference pixels into window pixels; the board is centred on the window.
    const eng::Canvas* canvas = nullptr;
    for (eng::Node* n = &panel->GetNode(); n; n = n->Parent())
        if (auto* c = n->GetBehaviour<eng::Canvas>(); c && c->IsRoot()) canvas = c;
    ASSERT_NE(canvas, nullptr);
    const float scale = canvas->ScaleFactor();
    const float halfBoard = board.values.worldWidth * board.values.pixelsPerUnit / 2 * scale;
    const float left = GetParam().w / 2.f - halfBoard, right = GetParam().w / 2.f + halfBoard;

    for (const char* name : {"Coin", "Score", "InPlayBar", "EnergyLeft", "EnergyRight"}) {
        eng::Node* node = KaloUI::FindDescendant(panel->GetNode(), name);
        ASSERT_NE(node, nullptr) << name;
        const eng::IntRect r = eng::RectTransform::Of(*node)->PixelBounds();
        EXPECT_GE(r.x, left - 1) << name << " at " << GetParam().w << "x" << GetParam().h;
        EXPECT_LE(r.x + r.w, right + 1) << name << " at " << GetParam().w << "x" << GetParam().h;
    }
    app.RequestQuit();
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, HudLayoutTest,
                         testing::Values(WindowShape{540, 960}, WindowShape{400, 900}, WindowShape{1600, 900},
                                         WindowShape{1920, 1080}, WindowShape{900, 900}),
                         [](const testing::TestParamInfo<WindowShape>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
