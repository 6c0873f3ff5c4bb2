/*
 * Fills the skills and gifts pages from copies of the client's rows on each show, then lets the
 * tabs flip between them. OnUIShowArgs runs InitBoard, RefreshUI and ShowPage before the content
 * starts to grow, so the pages are filled before the first step of the animation. Buttons are
 * bound once in Awake through weak callbacks. The closing_ flag is cleared on show and set on the
 * first close, and it keeps the close path from running twice.
 */
#include "ui/collection/SkillAndGiftBoard.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/collection/CellWidgets.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/collection/GiftItem.h"
#include "ui/collection/SkillItem.h"

namespace GameClient {

namespace {

using namespace CollectionUI;

// Binds cell i of `parent` to item i of `rows`; cells beyond the rows are hidden, rows beyond the cells
// are left out with an error (the layout holds one cell per table row).
template <class Cell, class Row>
void BindCells(const eng::NodeRef& parent, const std::vector<Row>& rows,
               std::vector<eng::Handle<Cell>>& cells, const char* what) {
    cells.clear();
    // A missing or empty parent leaves the handle list empty and logs nothing.
    if (!parent || parent->ChildCount() == 0) return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        eng::Node* child = parent->Child(i);
        Cell* cell = child->GetBehaviour<Cell>();
        // With 5 cells and 3 rows, cells 0 to 2 are shown and 3 and 4 are hidden. A child without
        // the Cell behaviour is hidden too, and its row is skipped, not moved on to the next
        // child.
        child->SetActive(cell && i < rows.size());
        if (!cell || i >= rows.size()) continue;
        cell->Init(rows[i]);
        cells.emplace_back(cell);
    }
    if (rows.size() > parent->ChildCount())
        eng::Log::Error("SkillAndGiftBoard: the layout has " + std::to_string(parent->ChildCount()) + " " +
                        what + " cells for " + std::to_string(rows.size()) + " rows; the rest are not shown");
}

}  // namespace

KaloUI::UIGroupRef SkillAndGiftBoard::Show(Action _callBack) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("SkillAndGiftBoard: no menu stack");
        return nullptr;
    }
    // The callback travels as the one show argument. OnUIShowArgs takes it out again by exact
    // type, so it has to be passed as an Action.
    uiGroup = menu->Overlay({kTemplate}, {std::move(_callBack)});
    return uiGroup;
}

void SkillAndGiftBoard::Awake() {
    eng::Node& root = GetNode();
    content = CollectionUI::FindBound(root, "Content");
    skillParent = CollectionUI::FindBound(root, "SkillParent");
    giftParent = CollectionUI::FindBound(root, "GiftParent");
    skillPage = CollectionUI::FindBound(root, "SkillPage");
    giftPage = CollectionUI::FindBound(root, "GiftPage");
    skillLabelOn = CollectionUI::FindBound(root, "SkillTab/On");
    skillLabeoOff = CollectionUI::FindBound(root, "SkillTab/Off");
    giftLabelOn = CollectionUI::FindBound(root, "GiftTab/On");
    giftLabelOff = CollectionUI::FindBound(root, "GiftTab/Off");
    coinText = CollectionUI::FindBound(root, "CoinText");
    diamondText = CollectionUI::FindBound(root, "DiamondText");
    auto bind = [&](const char* name, void (SkillAndGiftBoard::*handler)()) {
        BindButton(root, name, eng::Weak(this, handler));
    };
    bind("SkillTab", &SkillAndGiftBoard::ShowSkillPage);
    bind("GiftTab", &SkillAndGiftBoard::ShowGiftPage);
    bind("CoinButton", &SkillAndGiftBoard::OnCoinClick);
    bind("DiamondButton", &SkillAndGiftBoard::OnDiamondClick);
    bind("CloseButton", &SkillAndGiftBoard::OnCloseClick);
}

void SkillAndGiftBoard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    closing_ = false;
    // Cleared first, so a show without an argument cannot run the action of an earlier one.
    callBack = {};
    if (!args.empty())
        if (const auto* action = std::any_cast<Action>(&args.front())) callBack = *action;
    CollectionSeams::showBanner();
    InitBoard();
    if (!content) return;
    // Starts at zero width and height. Without a tween manager the full scale has to be set
    // directly below, or the content would stay invisible.
    content->SetLocalScale({0, 0, 1});
    if (eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld())) {
        // A tween left from an earlier show would compete for the same scale.
        grow_.Kill();
        grow_ = tweens->Scale(*content, {1, 1, 1}, kGrowTime).SetUpdate(true);
    } else {
        content->SetLocalScale({1, 1, 1});
    }
}

void SkillAndGiftBoard::InitBoard() {
    const Client* client = Client::Ins();
    // Without a client or module the lists are empty, and RefreshUI then hides the cells instead
    // of leaving old rows on view.
    gifts = client && client->Gift ? client->Gift->GetGifts() : std::vector<Gift>{};
    skills = client && client->Skill ? client->Skill->GetSkills() : std::vector<Skill>{};
    RefreshUI();
}

void SkillAndGiftBoard::RefreshUI() {
    RefreshCoinAndDiamond();
    BindCells(giftParent, gifts, giftItems, "gift");
    BindCells(skillParent, skills, skillItems, "skill");
    // A full refresh goes back to the skills page, even if the gifts page was open.
    ShowPage(false);
}

void SkillAndGiftBoard::ShowPage(bool giftsShown) {
    SetActive(skillPage, !giftsShown);
    SetActive(giftPage, giftsShown);
    SetActive(skillLabelOn, !giftsShown);
    SetActive(skillLabeoOff, giftsShown);
    SetActive(giftLabelOn, giftsShown);
    SetActive(giftLabelOff, !giftsShown);
}

void SkillAndGiftBoard::ShowSkillPage() {
    ShowPage(false);
}

void SkillAndGiftBoard::ShowGiftPage() {
    ShowPage(true);
}

// The gift page's own active flag is the only record of which tab is open; without that node the
// answer is false.
bool SkillAndGiftBoard::IsGiftPageShown() const {
    return giftPage && giftPage->ActiveSelf();
}

// SkillItem::OnClick calls this before it marks its own cell, so the cell selected earlier loses
// its mark.
void SkillAndGiftBoard::SetSkillUnSelect() {
    for (const auto& item : skillItems)
        if (item) item->ResetUnSelect();
}

void SkillAndGiftBoard::RefreshCoinAndDiamond() {
    WriteBalances(coinText, diamondText);
}

void SkillAndGiftBoard::OnCoinClick() {
    CollectionSeams::showShop(true, eng::Weak(this, &SkillAndGiftBoard::RefreshCoinAndDiamond));
}

void SkillAndGiftBoard::OnDiamondClick() {
    CollectionSeams::showShop(false, eng::Weak(this, &SkillAndGiftBoard::RefreshCoinAndDiamond));
}

void SkillAndGiftBoard::OnCloseClick() {
    if (closing_) return;
    // Set before the action runs, so a click or back press arriving during it cannot close the
    // board a second time.
    closing_ = true;
    CollectionSeams::hideBanner();
    // The action runs from a copy, which stays valid even if the action shows the board again and
    // callBack is replaced. It runs before Back is called.
    Action done = callBack;
    if (done) done();
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

bool SkillAndGiftBoard::OnBackPressed() {
    if (!closing_) OnCloseClick();
    return true;
}

}  // namespace GameClient
