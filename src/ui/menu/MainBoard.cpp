/*
 * Fills the main menu from the client's modules and sends its buttons on to dialogs, boards or the
 * game. Awake finds the nodes, Bind makes sure of the bottom bar and the red dots, and each show
 * then refreshes everything that may have changed. Screens opened from here report back through
 * close callbacks or a resume, which refresh just the parts they can affect. The ways into the
 * game first settle which run or board is to be played, then close the menu and call onStart().
 */
#include "ui/menu/MainBoard.h"

#include <string>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
#include "progress/sign/DailySignModule.h"
#include "progress/skin/SkinModule.h"
#include "progress/today/TodayBoardModule.h"
#include "progress/wheel/LuckyTurnModule.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/UISound.h"
#include "ui/WidgetGlue.h"
#include "ui/daily/CommonRedPoint.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/menu/BottomItem.h"
#include "ui/today/TodayBoardCard.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

// The page travels as the single show argument, which OnUIShowArgs reads back as an int. With no
// menu stack uiGroup keeps its former value.
KaloUI::UIGroupRef MainBoard::Show(int pageID) {
    EnsureDailyScreensRegistered();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("MainBoard: no menu stack");
        return nullptr;
    }
    uiGroup = menu->Cover({kTemplate}, {pageID});
    return uiGroup;
}

// Needs no board instance, which lets the bottom bar's opener call it without holding one.
void MainBoard::OpenBoard(const std::string& templateName, std::function<void()> onClose) {
    openBoard(templateName, std::move(onClose));
}

void MainBoard::Awake() {
    eng::Node& root = GetNode();
    coinText_ = KaloUI::FindDescendant(root, kCoinLabel);
    diamondText_ = KaloUI::FindDescendant(root, kDiamondLabel);
    codeButton_ = KaloUI::FindDescendant(root, "CodeBtn");
    todayBest_ = KaloUI::FindDescendant(root, "TodayBest");
    continueRun_ = KaloUI::FindDescendant(root, "ContinueRun");
    tipPanel_ = KaloUI::FindDescendant(root, "TipPanel");
    auto onClick = [this, &root](const char* name, void (MainBoard::*handler)()) {
        if (eng::Node* node = KaloUI::FindDescendant(root, name))
            KaloUI::AddClickListener(*node, eng::Weak(this, handler));
    };
    onClick(kStartButton, &MainBoard::OnStartClick);
    onClick(kTodayButton, &MainBoard::OnTodayBoardClick);
    onClick("ContinueRunBtn", &MainBoard::OnContinueRunClick);
    onClick("EndRunBtn", &MainBoard::OnEndRunClick);
    onClick("SettingsBtn", &MainBoard::OnHelpClick);
    onClick("DailySignBtn", &MainBoard::OnDailySignClick);
    onClick("LuckyTurnBtn", &MainBoard::OnLuckyTurnClick);
    onClick("CodeBtn", &MainBoard::OnExchangeCodeClick);
    onClick("AddCoinBtn", &MainBoard::OnAddCoinClick);
    onClick("AddDiamondBtn", &MainBoard::OnAddDiamondClick);
    // Shares AddCoinBtn's handler: both open the shop and refresh the amounts when it closes.
    onClick("ShopBtn", &MainBoard::OnAddCoinClick);
}

void MainBoard::Update() {
    const Client* client = Client::Ins();
    if (!client) return;  // a board shown without a client (layout previews) keeps its layout
    const bool allowed = client->Config.SupportCDKey;
    // Looked at on each update, so a change of SupportCDKey shows while the board is up. The
    // comparison avoids calling SetActive when nothing has changed.
    if (codeButton_ && codeButton_->ActiveSelf() != allowed) codeButton_->SetActive(allowed);
}

void MainBoard::OnBackReleased() {
    quit();
}

eng::Node* MainBoard::DefaultFocus() {
    return KaloUI::FindDescendant(GetNode(), kStartButton);
}

void MainBoard::Bind(const eng::ComponentData&) {
    eng::Node& root = GetNode();
    // The bar and the dots are behaviours of their own; a layout that leaves them out still gets them.
    if (eng::Node* bottom = KaloUI::FindDescendant(root, "Bottom")) {
        bottomItem_ = bottom->GetBehaviour<BottomItem>();
        if (!bottomItem_) bottomItem_ = &bottom->AddBehaviour<BottomItem>();
    }
    auto redPointOn = [&root](const char* button) -> CommonRedPoint* {
        eng::Node* node = KaloUI::FindDescendant(root, button);
        if (!node) return nullptr;
        // A dot already on the button is reused, so binding again does not add a second one.
        auto* dot = node->GetBehaviour<CommonRedPoint>();
        return dot ? dot : &node->AddBehaviour<CommonRedPoint>();
    };
    redSign_ = redPointOn("DailySignBtn");
    redTurn_ = redPointOn("LuckyTurnBtn");
}

void MainBoard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    // Reset first, so a page from an earlier show is not kept. The pointer form of any_cast gives
    // null for an argument that is not an int, which leaves page 0.
    pageID_ = 0;
    if (!args.empty())
        if (const int* page = std::any_cast<int>(&args.front())) pageID_ = *page;

    GiveShooterTheSkinSound();
    const Client* client = Client::Ins();
    // The dialog is asked for before the board is filled in; the steps below still run and
    // complete the board beneath it.
    if (client && client->Sign && client->Sign->IsCanSign()) DailySignDialog::Show();
    if (bottomItem_) bottomItem_->SetBottomBg();
    BindRedPoints();
    // Set before the music is started, so the track begins under the player's own settings.
    ApplyAudioSettings();
    KaloUI::PlayMusic(GetWorld(), kMenuMusic);
    isMoveEnd = false;
    RefreshCoinDiamond();
    RefreshTodayBest();
    RefreshContinueOffer();
    if (bottomItem_) {
        // One callback serves all three boards: whichever closes, the amounts and the skin button
        // are brought up to date. It is held weakly because a board may close after this one has
        // gone.
        auto refresh = eng::Weak(this, &MainBoard::RefreshBottom);
        auto opener = [](const char* board, BottomItem::Callback onClose) {
            OpenBoard(board, std::move(onClose));
        };
        bottomItem_->InitCallBack(opener, refresh, refresh, refresh, {}, {}, {});
    }
}

void MainBoard::OnUIResume(bool fromCover) {
    // A covered board's dots were disabled, and a disabled dot forgets its mark.
    if (fromCover) BindRedPoints();
    // Asked on both kinds of resume, since the unfinished run may have changed while something lay
    // over the board.
    RefreshContinueOffer();
}

void MainBoard::RefreshContinueOffer() {
    // A board shown without a client (layout previews) has no runs to offer.
    const bool offer = Client::Ins() && hasUnfinishedRun();
    // Has to come before SetActive below: IsContinueOffered() reads the panel's present state, so
    // the line is logged when the offer appears and not on each refresh while it stands.
    if (offer && !IsContinueOffered()) eng::Log::Info("[MainBoard] a run waits to be continued");
    if (continueRun_) continueRun_->SetActive(offer);
    // The tip gives way to the offer, so the two panels are not shown together.
    if (tipPanel_) tipPanel_->SetActive(!offer);
}

// The panel's own active flag is the sole record of the offer, so a layout without ContinueRun
// counts as offering nothing.
bool MainBoard::IsContinueOffered() const {
    return continueRun_ && continueRun_->ActiveSelf();
}

// Leaves without LeaveForGame(), which would end the very run to be continued. continueRun() goes
// first, so the choice is made before the menu closes and onStart() runs.
void MainBoard::OnContinueRunClick() {
    continueRun();
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
    onStart();
}

void MainBoard::OnEndRunClick() {
    endUnfinishedRun();
    // Asks hasUnfinishedRun() again instead of hiding the panel outright, so what is shown follows
    // the run's real state.
    RefreshContinueOffer();
}

// With no client, skin module or selected skin, the shooter keeps the sound it has.
void MainBoard::GiveShooterTheSkinSound() {
    const Client* client = Client::Ins();
    const Skin* skin = client && client->Skin ? client->Skin->GetSelectedSkin() : nullptr;
    if (skin) setShooterSound(skin->SoundName);
}

// The dots are given the address of the module's own mark, not a copy, or null when the module is
// absent. Called on show and again after a cover.
void MainBoard::BindRedPoints() {
    Client* client = Client::Ins();
    if (redSign_) redSign_->SetData(client && client->Sign ? &client->Sign->Mark() : nullptr);
    if (redTurn_) redTurn_->SetData(client && client->LuckyTurn ? &client->LuckyTurn->Mark() : nullptr);
}

void MainBoard::ApplyAudioSettings() {
    // IsMute holds true while the music setting is on.
    const bool musicMuted = !CommonDefine::IsMute();
    // The settings say "on" while the service takes "muted", so each is negated.
    const bool effectsMuted = !CommonDefine::Sound_On();
    applyAudioMute(musicMuted, effectsMuted);
}

void MainBoard::RefreshCoinDiamond() {
    if (coinText_) KaloUI::SetText(*coinText_, std::to_string(coinCount()));
    if (diamondText_) KaloUI::SetText(*diamondText_, std::to_string(diamondCount()));
}

// The close callback of the bar's boards, where coins may have been spent or another skin chosen.
void MainBoard::RefreshBottom() {
    RefreshCoinDiamond();
    if (bottomItem_) bottomItem_->SetBottomBg();
}

void MainBoard::RefreshTodayBest() {
    eng::Node* label = todayBest_.Get();
    if (!label) return;
    Client* client = Client::Ins();
    TodayBoardModule* today = client ? client->TodayBoard : nullptr;
    // True only when the module exists, which is what makes reading today->Best() below valid.
    // With no runs today the label is hidden instead of showing an empty score.
    const bool played = today && !today->Runs().empty();
    label->SetActive(played);
    if (played) KaloUI::SetText(*label, LocalizedUtil::T("U_TODAYBEST") + std::to_string(today->Best()));
}

void MainBoard::OnStartClick() {
    // The usual board is chosen explicitly, because an earlier press may have left today's board
    // selected.
    ChooseBoard(false);
    LeaveForGame();
}

void MainBoard::OnTodayBoardClick() {
    // The callback captures nothing and looks the board up when it runs, since the main board may
    // have gone while the card was open.
    TodayBoardCard::Show([] {
        MainBoard* board = MainBoard::Ins();
        if (!board) return;
        board->ChooseBoard(true);
        board->LeaveForGame();
    });
}

void MainBoard::ChooseBoard(bool todays) {
    Client* client = Client::Ins();
    TodayBoardModule* today = client ? client->TodayBoard : nullptr;
    // Without the module there is nothing to choose, and the callers go on to start the game all
    // the same.
    if (!today) return;
    todays ? today->ChooseTodaysBoard() : today->ChooseUsualBoard();
}

// The offered run is ended before onStart(), so the new game does not begin with the old one still
// on record.
void MainBoard::LeaveForGame() {
    // A new run instead of the one offered: that one is over.
    if (IsContinueOffered()) endUnfinishedRun();
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
    onStart();
}

void MainBoard::OnHelpClick() {
    OnScreenClick(kSettings);
}

void MainBoard::OnDailySignClick() {
    DailySignDialog::Show();
}

void MainBoard::OnLuckyTurnClick() {
    LuckyTurnDialog::Show();
}

void MainBoard::OnExchangeCodeClick() {
    OnScreenClick(kExchangeCode);
}

void MainBoard::OnAddCoinClick() {
    // Just the amounts are refreshed on closing, unlike RefreshBottom, which also redraws the skin
    // button.
    OpenBoard(kShop, eng::Weak(this, &MainBoard::RefreshCoinDiamond));
}

void MainBoard::OnAddDiamondClick() {
    // The shop opens on its coin page from here too.
    OnAddCoinClick();
}

// Closes the menu without calling onStart(), so no game is started from here.
void MainBoard::OnSkillSettingClick() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

// Unlike OpenBoard, this passes no close callback, so nothing on the board is refreshed through
// it.
void MainBoard::OnScreenClick(const std::string& templateName) {
    openScreen(templateName);
}

}  // namespace GameClient
