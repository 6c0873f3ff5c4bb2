/*
 * Ties three switches to the stored settings and applies each change at once. RefreshUI reads the
 * stored flags negated and the handlers write them negated, so a round trip leaves a flag as it
 * was. The handlers serve both the player's toggles and the refresh on show, which means that
 * opening the board also reapplies the sound and reminder settings. ShowSupported runs on binding,
 * on refresh and on every update to keep the code and review nodes in step with the client's
 * configuration.
 */
#include "ui/settings/SettingBoard.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/ui/ComponentData.h"
#include "progress/common/CommonDefine.h"
#include "ui/ModMenu.h"
#include "ui/settings/LanguageBoard.h"
#include "ui/settings/SoundSettings.h"
#include "ui/shop/ShopScreenKit.h"
#include "ui/shop/ShopSettingsServices.h"

namespace GameClient {

namespace {

// Shows `on` while the feature is on (switch off) and `off` otherwise.
void ShowFeature(bool switchOn, const eng::NodeRef& on, const eng::NodeRef& off) {
    if (on) on->SetActive(!switchOn);
    if (off) off->SetActive(switchOn);
}

}  // namespace

void SettingBoard::Show() {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("SettingBoard: no menu stack");
        return;
    }
    menu->Overlay({"UI/AlphaBlack", kTemplate});
}

void SettingBoard::Bind(const eng::ComponentData& data) {
    soundToggle = data.Find<eng::UIToggle>("soundToggle");
    voiceToggle = data.Find<eng::UIToggle>("voiceToggle");
    revivePurchaseToggle = data.Find<eng::UIToggle>("revivePurchaseToggle");
    soundOn = data.FindNode("soundOn");
    soundOff = data.FindNode("soundOff");
    voiceOn = data.FindNode("voiceOn");
    voiceOff = data.FindNode("voiceOff");
    purchaseOn = data.FindNode("purchaseOn");
    purchaseOff = data.FindNode("purchaseOff");
    goCode = data.FindNode("goCode");
    goReview = data.FindNode("goReview");

    // A toggle may be absent from the layout. Its handler is then not connected, but RefreshUI
    // still calls it, so the stored setting is applied all the same.
    auto connect = [this](eng::UIToggle* toggle, void (SettingBoard::*handler)(bool)) {
        if (toggle) toggle->onValueChanged.Add(eng::Weak(this, handler));
    };
    connect(soundToggle.Get(), &SettingBoard::OnSoundValue);
    connect(voiceToggle.Get(), &SettingBoard::OnVoiceValue);
    connect(revivePurchaseToggle.Get(), &SettingBoard::OnPushValue);

    eng::Node& root = data.TemplateRoot();
    // The layout may name a button's node under the key; the second argument is the node name used
    // when it does not.
    auto click = [&](const char* key, const char* fallback, void (SettingBoard::*handler)()) {
        ShopScreenKit::BindClick(root, data.String(key, fallback), eng::Weak(this, handler));
    };
    click("language", "LanguageBtn", &SettingBoard::OnLanguageClick);
    click("review", "ReviewBtn", &SettingBoard::OnSummitClick);
    click("code", "CodeBtn", &SettingBoard::OnCodeClick);
    click("close", "CloseBtn", &SettingBoard::OnClose);
    ShowSupported();
}

void SettingBoard::OnUIShow(const KaloUI::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    RefreshUI();
}

void SettingBoard::RefreshUI() {
    // All three flags are read before any handler runs, because the handlers write the same flags
    // back. For example, IsMute true gives sound false, the switch stands off, and
    // OnSoundValue(false) writes IsMute true again.
    const bool sound = !CommonDefine::IsMute();
    const bool push = !CommonDefine::Push_On();
    const bool voice = !CommonDefine::Sound_On();
    // Set without telling the handlers, which run once each below, in this order.
    if (soundToggle) soundToggle->SetIsOn(sound, true);
    if (revivePurchaseToggle) revivePurchaseToggle->SetIsOn(push, true);
    if (voiceToggle) voiceToggle->SetIsOn(voice, true);
    OnSoundValue(sound);
    OnPushValue(push);
    OnVoiceValue(voice);
    ShowSupported();
}

void SettingBoard::Update() {
    ShowSupported();
}

bool SettingBoard::OnBackPressed() {
    OnClose();
    return true;
}

void SettingBoard::ShowSupported() {
    Client* client = Client::Ins();
    const bool code = client && client->Config.SupportCDKey;
    const bool review = client && client->Config.SupportReview;
    // This runs every frame, so SetActive is called only when the state differs. Without a client
    // both nodes are hidden.
    if (goCode && goCode->ActiveSelf() != code) goCode->SetActive(code);
    if (goReview && goReview->ActiveSelf() != review) goReview->SetActive(review);
}

void SettingBoard::OnSoundValue(bool isOn) {
    CommonDefine::SetIsMute(!isOn);
    ApplySoundSettings(GetWorld());
    ShowFeature(isOn, soundOn, soundOff);
}

void SettingBoard::OnVoiceValue(bool isOn) {
    CommonDefine::SetSound_On(!isOn);
    ApplySoundSettings(GetWorld());
    ShowFeature(isOn, voiceOn, voiceOff);
}

void SettingBoard::OnPushValue(bool isOn) {
    CommonDefine::SetPush_On(!isOn);
    // Cleaning comes first whichever way the switch goes, and readyNotifications follows only when
    // it is off, so repeated calls, as from RefreshUI, each start from a cleaned state.
    ShopSettingsServices::cleanNotifications();
    if (!isOn) ShopSettingsServices::readyNotifications();
    ShowFeature(isOn, purchaseOn, purchaseOff);
}

void SettingBoard::OnLanguageClick() {
    LanguageBoard::Show();
}

void SettingBoard::OnSummitClick() {
    ShopSettingsServices::review();
}

void SettingBoard::OnCodeClick() {
    ShopSettingsServices::openRedeemBoard();
}

void SettingBoard::OnClose() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
