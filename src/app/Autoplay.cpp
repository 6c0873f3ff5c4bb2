/*
 * Runs one decision per frame: Step refreshes the time, lets WatchBoard log board changes, asks
 * Look to sort the topmost menu group into a Screen, and hands that to Act once the wait is over.
 * Act and its helpers only inject taps or a key, so the effect of an action shows up when a later
 * Step looks again. Successful actions push waitUntil_ forward, while a tap that finds no visible
 * node usually leaves it alone and is tried again next frame. The UI and board are looked up
 * afresh each time; only times, counters and last-seen values are kept between frames.
 */
#include "app/Autoplay.h"

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/screen/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "game/Item.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/ShooterController.h"
#include "game/screen/GamePanel.h"
#include "game/screen/ResurrenceBoard.h"
#include "game/screen/SessionServices.h"
#include "progress/common/CommonDefine.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/menu/MainBoard.h"

namespace GameApp {

using GameClient::GamePanel;
using GameClient::GameState;
using GameClient::MoveBoardController;
using GameClient::ResurrenceBoard;

namespace {

// The topmost group of the menu stack, or null.
const KaloUI::UIGroup* TopGroup() {
    // The result is borrowed from the menu, so callers use it within the same frame and do not
    // store it.
    const KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    const KaloUI::UIPage* page = menu ? menu->TopPage() : nullptr;
    return page && !page->Groups.empty() ? page->Groups.back().get() : nullptr;
}

template <class T>
bool GroupHolds(const KaloUI::UIGroup& group) {
    // Only the root node of an item is asked for T; an item whose instance is gone is skipped.
    for (const KaloUI::UIItem& item : group.Items)
        if (const eng::Node* node = item.Instance.Get(); node && node->GetBehaviour<T>()) return true;
    return false;
}

// One log line per decision, with the frame it was taken on (to find the moment in a long run).
void Note(const std::string& what) {
    eng::Log::Info("[Autoplay] " + what + " (frame " + std::to_string(eng::Clock::Main().FrameCount()) + ")");
}

// Accepts null so that the result of a node search can be passed on unchecked.
bool Shown(const eng::Node* node) {
    return node && node->ActiveInHierarchy();
}

}  // namespace

// WatchBoard runs before the clock check, so board changes are logged even while the game's time
// stands still. That early return also leaves last_ and reviveTries_ untouched, so a video that
// stops the clock does not restart the count of revive attempts.
void Autoplay::Step(eng::App&) {
    now_ = eng::Clock::Main().RealTime();
    WatchBoard();
    // A full-screen advert stops the game's clock; the player waits it out.
    if (eng::Clock::Main().TimeScale() == 0) return;
    const Screen screen = Look();
    if (screen != last_) {
        // Counted on the change of screen, so a result that stays up for many frames adds one run.
        if (screen == Screen::Result) ++runsFinished_;
        if (screen != Screen::Revive) reviveTries_ = 0;
        last_ = screen;
        // Entering Play sets no new wait, but one already set by the tap that led there still runs
        // out first.
        if (screen != Screen::Play) WaitReading();
    }
    if (now_ < waitUntil_) return;
    Act(screen);
}

// The revive dialog is tested first, so it wins if a group holds several of these boards. A
// pending group gives None, which keeps Act from tapping until it has settled.
Autoplay::Screen Autoplay::Look() const {
    const KaloUI::UIGroup* top = TopGroup();
    if (!top || top->IsPending()) return Screen::None;
    if (GroupHolds<ResurrenceBoard>(*top)) return Screen::Revive;
    if (GroupHolds<GameClient::MainBoard>(*top)) return Screen::Menu;
    if (GroupHolds<GamePanel>(*top)) {
        const GamePanel* panel = GamePanel::Ins();
        if (!panel) return Screen::None;
        // While isMove is set the result counts as None: nothing is tapped and the run is not yet
        // counted. Result follows once it clears.
        if (panel->IsResultShown()) return panel->isMove ? Screen::None : Screen::Result;
        if (panel->IsPauseShown()) return Screen::Pause;
        return Screen::Play;
    }
    return Screen::Other;
}

// The Pause and Result cases use GamePanel::Ins() without a null check because Look returns them
// only after finding the panel in the same Step.
void Autoplay::Act(Screen screen) {
    switch (screen) {
        case Screen::None:
            return;
        case Screen::Menu:
            if (const auto* board = GameClient::MainBoard::Ins())
                if (TapNode(KaloUI::FindDescendant(board->GetNode(), GameClient::MainBoard::kStartButton))) {
                    Note("start a run");
                    WaitReading();
                }
            return;
        case Screen::Play:
            Play();
            return;
        case Screen::Pause:
            if (TapNode(GamePanel::Ins()->Control("ContinueBtn"))) WaitReading();
            return;
        case Screen::Revive:
            Revive();
            return;
        case Screen::Result:
            Note("result confirmed, back to the menu");
            if (TapNode(GamePanel::Ins()->Control("ResultHomeBtn"))) WaitReading();
            return;
        case Screen::Other:
            CloseDialog();
            return;
    }
}

// Logs changes against the last seen values, not states: a score going from 30 to 40 gives one
// line, and the next frames at 40 give none. Without a board the memory is cleared, so the next
// run's first points are noticed again.
void Autoplay::WatchBoard() {
    const MoveBoardController* board = MoveBoardController::instance;
    if (!board) {
        seenScore_ = 0;
        seenOver_ = false;
        return;
    }
    if (board->Score > seenScore_) Note("saw a clear, score " + std::to_string(board->Score));
    seenScore_ = board->Score;
    const bool over = board->curGameState == GameState::Over;
    if (over && !seenOver_) Note("saw the run end");
    seenOver_ = over;
}

// Inactive children are ignored, so only an active block in the Moby state holds back the next
// shot.
bool Autoplay::AnyShotInFlight() {
    const auto* shooter = GameClient::ShooterController::instance;
    const eng::Node* shots = shooter ? shooter->parent.Get() : nullptr;
    if (!shots) return false;
    for (size_t i = 0; i < shots->ChildCount(); ++i) {
        const eng::Node* child = shots->Child(i);
        const auto* block = child->GetBehaviour<GameClient::Item>();
        if (block && child->ActiveSelf() && block->itemType == GameClient::ItemState::Moby) return true;
    }
    return false;
}

// Fires at most one shot per call and none while an earlier one is in flight, since the bottom
// row's gap may change when that one lands.
void Autoplay::Play() {
    const MoveBoardController* board = MoveBoardController::instance;
    if (!board || board->lineItems.empty()) return;
    if (board->curGameState != GameState::Start && board->curGameState != GameState::Running) return;
    // Under the Auto skill the board fires by itself; a person would just watch.
    if (GameClient::CommonDefine::curOperateType == GameClient::OperateType::Auto) return;
    if (AnyShotInFlight()) return;
    const GameClient::LineItem& bottom = *board->lineItems.front();
    int column = -1;
    for (int k = 0; k < GameClient::LineItem::kCells && column < 0; ++k)
        if (!bottom.Cell(k).IsShown()) column = k;
    // A bottom row without a gap (a revive can leave one) is no reason to stand still: a person fires
    // somewhere, which also starts a run that waits for its first touch.
    if (column < 0) column = eng::Random::Range(0, GameClient::LineItem::kCells);
    // A shift of 1 to 3 modulo 4 lands on a different column: 3 shifted by 2 gives 5 % 4 = 1.
    if (eng::Random::Value() < kWrongColumnChance) column = (column + eng::Random::Range(1, 4)) % 4;
    // The guided first run: a person follows the finger.
    if (board->lesson.HoldsBoard()) column = board->lesson.GuidedColumn(*board);
    // Columns are in board order, so a mirrored board needs the opposite screen quarter: column 0
    // is tapped in quarter 3. The guided column goes through the same flip.
    const int quarter = GameClient::CommonDefine::IsMirror ? 3 - column : column;
    const eng::Screen& screen = eng::Screen::Main();
    const float w = static_cast<float>(screen.Width() > 0 ? screen.Width() : 540);
    const float h = static_cast<float>(screen.Height() > 0 ? screen.Height() : 960);
    // The middle of the board's quarter, a little below the middle of the screen: away from every button.
    const auto [left, width] = board->values.BoardSpanPixels(static_cast<int>(w), static_cast<int>(h));
    // Adding 0.5 aims at the quarter's centre: with left 0 and width 540, quarter 2 gives 2.5 *
    // 540 / 4 = 337.5.
    TapWindow(left + (static_cast<float>(quarter) + 0.5f) * width / 4, h * eng::Random::Range(0.55f, 0.7f));
    Note("fire column " + std::to_string(column));
    WaitReaction();
}

// Each attempt moves towards giving up. With enough coins the order is GoldButton, VideoButton,
// CancelButton; with too few coins and a video ready, VideoButton is tried twice before
// CancelButton.
void Autoplay::Revive() {
    ResurrenceBoard* dialog = ResurrenceBoard::Ins();
    if (!dialog || dialog->IsVideoPlaying()) return;
    using Services = GameClient::SessionServices;
    const GameClient::RevivePrice price = dialog->Price();
    const int balance = Services::coinBalance();
    const bool videoReady = Services::isVideoReady();
    const char* button = "CancelButton";
    if (reviveTries_ == 0 && (price.Free() || balance >= price.coins))
        button = "GoldButton";
    else if (reviveTries_ <= 1 && videoReady)
        button = "VideoButton";
    // Counted before the tap, so a button that is not shown still uses up its attempt and the next
    // frame moves on.
    ++reviveTries_;
    Note(std::string("revive dialog: ") + button);
    if (TapNode(KaloUI::FindDescendant(dialog->GetNode(), button))) WaitReading();
}

void Autoplay::CloseDialog() {
    const KaloUI::UIGroup* top = TopGroup();
    if (top)
        for (const KaloUI::UIItem& item : top->Items) {
            const eng::Node* root = item.Instance.Get();
            if (!root) continue;
            // The order is the priority within one item: the first name that is found and visible
            // is tapped.
            for (const char* name : {"CloseBtn", "CloseButton", "Close", "CancelButton", "BtnClose"})
                if (TapNode(KaloUI::FindDescendant(*root, name))) {
                    Note(std::string("closed a dialog with ") + name);
                    WaitReading();
                    return;
                }
        }
    Note("closed a dialog with the Back key");
    input_.InjectKey("Escape");
    WaitReading();
}

bool Autoplay::TapNode(const eng::Node* node) {
    if (!Shown(node)) return false;
    const auto* rect = node->GetBehaviour<eng::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 200) and (180,
    // 240) give (140, 220).
    const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
    TapWindow(x, y);
    return true;
}

// Every tap goes through here, which keeps taps_ complete; the Escape key is not counted.
void Autoplay::TapWindow(float x, float y) {
    input_.InjectTap(x, y);
    ++taps_;
}

// Waits are measured in real time from the start of this Step, so the game's time scale does not
// stretch them.
void Autoplay::WaitReaction() {
    waitUntil_ = now_ + eng::Random::Range(kReactionMin, kReactionMax);
}

void Autoplay::WaitReading() {
    waitUntil_ = now_ + eng::Random::Range(kReadMin, kReadMax);
}

}  // namespace GameApp
