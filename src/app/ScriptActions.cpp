#include "app/ScriptActions.h"

#include <functional>
#include <utility>

#include "app/GameHost.h"
#include "app/ScriptScene.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/EventManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UIFocusCheck.h"
#include "engine/ui/UIReachCheck.h"
#include "engine/ui/UISystem.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/SkillType.h"
#include "game/screen/GamePanel.h"
#include "platform/login/QRCodeDialog.h"
#include "platform/login/RVPassUI.h"
#include "progress/common/CommonDefine.h"
#include "progress/currency/GameModule.h"
#include "progress/skill/SkillModule.h"
#include "ui/ads/DrawnAdPresenter.h"
#include "ui/shop/AddCoinDialog.h"

namespace GameApp {

using GameClient::GamePanel;
using GameClient::GameState;
using GameClient::LineItemType;
using GameClient::MoveBoardController;
using GameClient::PlaySkills;

namespace {

constexpr int kRichCoins = 10000;
constexpr int kRichDiamonds = 1000;

// The run on the game screen, when one is in play (after the first touch).
std::pair<MoveBoardController*, PlaySkills*> RunInPlay(std::string& why) {
    GamePanel* panel = GamePanel::Ins();
    MoveBoardController* board = panel ? panel->Board() : nullptr;
    PlaySkills* skills = panel ? panel->Skills() : nullptr;
    if (!board || !skills) {
        why = "no game screen";
    } else if (board->curGameState != GameState::Running) {
        why = "the run is not in play";
    } else if (board->lineItems.size() < 2) {
        why = "the board has no rows yet";
    } else {
        return {board, skills};
    }
    return {nullptr, nullptr};
}

std::string RunSkill() {
    std::string why;
    auto [board, skills] = RunInPlay(why);
    if (!board) return why;
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client || !client->Skill) return "no skill module";
    const int id = static_cast<int>(GameClient::SkillType::Auto);
    client->Skill->Unlock(id);
    if (!client->Skill->Select(id)) return "the Auto skill cannot be selected";
    skills->energy.ChangeHP(GameClient::EnergyBars::kFull);
    skills->ActiveEnergyFullSkill();
    // Auto waits for the next miss to take over the shooting; this is that miss.
    if (!skills->MissSkill(0, 0)) return "the skill did not start";
    return {};
}

// The bottom row clears as one of the given colour would: its debuff comes on.
std::string RunDebuff(LineItemType colour) {
    std::string why;
    auto [board, skills] = RunInPlay(why);
    if (!board) return why;
    GameClient::LineItem& row = *board->lineItems.front();
    const LineItemType own = row.lineItemType;
    row.lineItemType = colour;
    skills->ApplyDebuff(row);
    row.lineItemType = own;
    return {};
}

// Enough coins and diamonds for any purchase on the menus, as if bought in the shop.
std::string RunRich() {
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client || !client->Game) return "no currency module";
    client->Game->AddCoin(kRichCoins);
    client->Game->AddDiamond(kRichDiamonds);
    return {};
}

// The server's configuration as one that allows redeem codes (the main menu then shows its button).
std::string RunAllowCodes() {
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client) return "no client";
    client->Config.SupportCDKey = true;
    return {};
}

// The account screen, as the login module opens it when a platform login is asked for.
std::string RunLogin() {
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client) return "no client";
    GameClient::RVPassUI::Show(client->Config.ZunoAppID, [](const KaloPlugin::Data::Json::JObjectPtr&) {});
    return {};
}

// The phone-link dialog of a TV box, with the game's share address.
std::string RunQrDialog() {
    GameClient::QRCodeDialog::Show(GameClient::Defines::KALO_GAME_SHARE_URL());
    return {};
}

// A player who has played the guided first run, for the screens of ordinary play on a fresh save.
std::string RunTaught() {
    GameClient::CommonDefine::SetFirstRunTaught(true);
    return {};
}

// A tap on the quarter the guided first run's finger points at, as the player would tap it. Nothing
// once the lesson is over, so a script may tap on until it is.
std::string RunLessonShot() {
    GamePanel* panel = GamePanel::Ins();
    MoveBoardController* board = panel ? panel->Board() : nullptr;
    if (!board) return "no game screen";
    const int column = board->lesson.GuidedColumn(*board);
    if (column < 0) return {};
    const eng::Screen& screen = eng::Screen::Main();
    const float quarter = static_cast<float>(screen.Width()) / 4;
    eng::Input::Main().InjectTap(quarter * (static_cast<float>(column) + 0.5f),
                                 static_cast<float>(screen.Height()) * 0.6f);
    return {};
}

// Sixty rows clear at once, as far as the run's score hears it (the play event each cleared row raises).
std::string RunClearRows() {
    constexpr int kRows = 60;
    std::string why;
    auto [board, skills] = RunInPlay(why);
    if (!board) return why;
    GameClient::EventManager* events = GameClient::EventManager::Ins();
    if (!events || events->OnGainScore.Empty()) return "no score handler";
    for (int row = 0; row < kRows; ++row) events->OnGainScore.Raise();
    return {};
}

std::string RunDie() {
    std::string why;
    auto [board, skills] = RunInPlay(why);
    if (!board) return why;
    // As a row reaching the shooter does it (Item), shake included.
    board->Shake({});
    board->GameOver();
    return {};
}

}  // namespace

std::string ScriptActions::Run(std::string_view name) {
    if (name == "menu") return FreshMenu();
    if (name == "touch-check") return CheckTouch();
    if (name == "focus-check") return CheckFocus();
    // One line per action; a screen that no button opens yet gets its opener here.
    static const std::pair<std::string_view, std::string (*)()> kActions[] = {
        {"skill", &RunSkill},
        {"debuff-wave", [] { return RunDebuff(LineItemType::Green); }},
        {"debuff-swap", [] { return RunDebuff(LineItemType::Orange); }},
        {"debuff-mirror", [] { return RunDebuff(LineItemType::Blue); }},
        {"die", &RunDie},
        {"taught", &RunTaught},
        {"lesson-shot", &RunLessonShot},
        {"clear-rows", &RunClearRows},
        {"rich", &RunRich},
        {"allow-codes", &RunAllowCodes},
        {"login", &RunLogin},
        {"qr", &RunQrDialog},
        {"exchange",
         [] {
             GameClient::AddCoinDialog::Show();
             return std::string();
         }},
    };
    for (const auto& [actionName, action] : kActions)
        if (actionName == name) return action();
    return "no such action";
}

std::string ScriptActions::FreshMenu() {
    if (cards_) {
        using GameClient::AdKind;
        for (AdKind kind : {AdKind::RewardedVideo, AdKind::Interstitial})
            if (cards_->IsShowing(kind)) cards_->Close(kind);
    }
    host_.Runtime().world.LoadScene("Menu");
    return {};
}

std::string ScriptActions::CheckTouch() {
    eng::World& world = host_.Runtime().world;
    eng::UISystem* ui = eng::UISystem::Of(world);
    if (!ui) return "no UI";
    const auto report = eng::CheckControlsReachable(*ui, ShownScreens(world));
    for (const auto& control : report.unreachable)
        eng::Log::Error("script touch check failed: " + control.Describe());
    if (!report.unreachable.empty())
        return std::to_string(report.unreachable.size()) + " of " + std::to_string(report.shown) +
               " shown controls a tap does not reach";
    eng::Log::Info("script touch check: " + std::to_string(report.shown) + " shown controls, each reached");
    return {};
}

std::string ScriptActions::CheckFocus() {
    eng::UISystem* ui = eng::UISystem::Of(host_.Runtime().world);
    if (!ui) return "no UI";
    const eng::FocusReport report = eng::CheckFocusGraph(ui->Navigation());
    for (const auto& fault : report.faults) eng::Log::Error("script focus check failed: " + fault.Describe());
    if (!report.faults.empty())
        return std::to_string(report.faults.size()) + " focus faults among " +
               std::to_string(report.controls) + " controls";
    eng::Log::Info("script focus check: " + std::to_string(report.controls) + " controls, " +
                   std::to_string(report.moves) + " arrows, each to the nearest control that way or nowhere");
    return {};
}

}  // namespace GameApp
