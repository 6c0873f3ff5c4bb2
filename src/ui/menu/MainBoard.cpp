#include "ui/menu/MainBoard.h"

#include <string>

#include "engine/log/Log.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

KaloUI::UIGroupRef MainBoard::Show(int pageID) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("MainBoard: no menu stack");
        return nullptr;
    }
    uiGroup = menu->Cover({kTemplate}, {pageID});
    return uiGroup;
}

void MainBoard::Awake() {
    eng::Node& root = GetNode();
    coinText_ = KaloUI::FindDescendant(root, kCoinLabel);
    diamondText_ = KaloUI::FindDescendant(root, kDiamondLabel);
    eng::Handle<MainBoard> self = this;
    if (eng::Node* start = KaloUI::FindDescendant(root, kStartButton))
        KaloUI::AddClickListener(*start, [self] {
            if (self) self->OnStartClick();
        });
    for (const auto& [button, screen] : kScreenButtons) {
        if (eng::Node* node = KaloUI::FindDescendant(root, button))
            KaloUI::AddClickListener(*node, [self, target = std::string(screen)] {
                if (self) self->OnScreenClick(target);
            });
    }
}

void MainBoard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    pageID_ = 0;
    if (!args.empty())
        if (const int* page = std::any_cast<int>(&args.front())) pageID_ = *page;
    isMoveEnd = false;
    RefreshCoinDiamond();
}

void MainBoard::RefreshCoinDiamond() {
    const int64_t coins = coinCount ? coinCount() : 0;
    const int64_t diamonds = diamondCount ? diamondCount() : 0;
    if (coinText_) KaloUI::SetText(*coinText_, std::to_string(coins));
    if (diamondText_) KaloUI::SetText(*diamondText_, std::to_string(diamonds));
}

void MainBoard::OnStartClick() {
    if (!onStart) {
        eng::Log::Info("MainBoard: the game screen is not wired yet");
        return;
    }
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
    onStart();
}

void MainBoard::OnScreenClick(const std::string& templateName) {
    if (openScreen)
        openScreen(templateName);
    else
        eng::Log::Info("MainBoard: " + templateName + " is not available yet");
}

}  // namespace GameClient
