/*
 * Shows the advert held by the ads module and lets the player claim its reward. Show passes the
 * reward callback through the menu stack to OnUIShowArgs, which resets the dialog, takes the
 * advert and asks it to load its pictures. Update counts down to the back button, and GetReward
 * sends the claim and closes the dialog when it is granted. OnUIClose lets go of the advert and
 * the callback, so answers that arrive late must check what is still held.
 */
#include "platform/promo/ZunoAdDialog.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/BehaviourRegistry.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/UIPixelImage.h"
#include "localization/LocalizedUtil.h"
#include "platform/ads/AdUtility.h"
#include "platform/ads/AdsModule.h"
#include "platform/promo/ZunoAdInfo.h"
#include "ui/DialogAnimation.h"
#include "ui/ModMenu.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

namespace {

AdsModule* Ads() {
    Client* client = Client::Ins();
    return client ? client->Ads : nullptr;
}

void SetActive(const eng::NodeRef& node, bool on) {
    if (node) node->SetActive(on);
}

// A null picture hides the node, which serves both to clear the dialog before loading and to leave
// a picture out when its download or encoding failed.
void ShowOn(const eng::NodeRef& node, std::shared_ptr<const eng::Image> picture) {
    if (!node) return;
    if (auto* target = node->GetBehaviour<eng::UIPixelImage>()) target->SetPixels(picture);
    node->SetActive(picture != nullptr);
}

}  // namespace

void ZunoAdDialog::Register() {
    eng::BehaviourRegistry::Register<ZunoAdDialog>("ZunoAdDialog");
    eng::UIPixelImage::Register();
}

void ZunoAdDialog::Show(OnReward onReward) {
    AdsModule* ads = Ads();
    if (!ads || !ads->ZunoAdInfo()) {
        eng::Log::Warning("ZunoAdDialog: no advert to show");
        return;
    }
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("ZunoAdDialog: no menu stack");
        return;
    }
    // The callback travels as the first argument and must stay exactly an OnReward, since
    // OnUIShowArgs reads it back with an any_cast to that type.
    menu->Overlay({kBackdrop, kTemplate}, {std::move(onReward)});
}

void ZunoAdDialog::Bind(const eng::ComponentData& data) {
    img = data.FindNode("img");
    QRCode = data.FindNode("QRCode");
    btnBack = data.FindNode("btnBack");
    goInstall = data.FindNode("goInstall");
    goView = data.FindNode("goView");
    ShopScreenKit::BindClick(data.TemplateRoot(), data.String("btnBack", "BtnBack"),
                             eng::Weak(this, &ZunoAdDialog::OnCloseClick));
    ShopScreenKit::BindClick(data.TemplateRoot(), data.String("btnReward", "BtnReward"),
                             eng::Weak(this, &ZunoAdDialog::GetReward));
}

void ZunoAdDialog::OnUIShowArgs(const KaloUI::UIArgs& args) {
    onReward = nullptr;
    if (!args.empty()) {
        if (const auto* callback = std::any_cast<OnReward>(&args[0])) onReward = *callback;
    }
    AdsModule* ads = Ads();
    info = ads ? ads->ZunoAdInfo() : nullptr;
    claiming_ = false;
    ShowOn(img, nullptr);
    ShowOn(QRCode, nullptr);
    SetActive(goInstall, info && info->ADType == ZunoAdType::Install);
    SetActive(goView, info && info->ADType == ZunoAdType::View);
    SetActive(btnBack, false);
    backIn_ = kBackDelay;
    if (!info) return;
    eng::Handle<ZunoAdDialog> self = this;
    // Held weakly because the advert stores this listener until its load ends; a strong pointer
    // would make the advert keep itself alive.
    std::weak_ptr<ZunoAdInfo> shown = info;
    info->LoadADTextureAysnc([self, shown] {
        // The dialog may have closed or moved on to another advert by now. The test for a non-null
        // info matters: with both gone, null would equal null and ShowPictures would dereference
        // it.
        if (self && self->info && self->info == shown.lock()) self->ShowPictures();
    });
}

void ZunoAdDialog::Start() {
    eng::Node& root = GetNode();
    if (root.ChildCount() > 0) UI_DialogAnimation_1(*root.Child(0));
}

void ZunoAdDialog::ShowPictures() {
    ShowOn(img, info->ADTexture);
    ShowOn(QRCode, info->QRCodeTexture);
}

void ZunoAdDialog::Update() {
    if (backIn_ > 0) {
        // Unscaled time keeps the wait at 3 s even if the game's clock is slowed or paused. With
        // frames of 0.5 s the sixth brings it to 0 and shows the button; after that the block is
        // skipped.
        backIn_ -= GetWorld().GetClock().UnscaledDeltaTime();
        if (backIn_ <= 0) SetActive(btnBack, true);
    }
}

bool ZunoAdDialog::OnBackPressed() {
    // The Back key does what the back button does, and only once the button is there; until then the
    // press is taken and does nothing, so the dialog under it stays too.
    if (btnBack && btnBack->ActiveSelf()) OnCloseClick();
    return true;
}

void ZunoAdDialog::GetReward() {
    // While one claim is waiting for its answer, further presses are ignored; the answer clears
    // the flag, so a refused claim can be tried again.
    if (!info || claiming_) return;
    if (info->IsRewarded) {
        std::string text = KaloPlugin::Localization::LocalizedUtil::T(kRewardedKey);
        // Getting the key itself back means there is no translation, so the built-in text is shown
        // instead.
        AdUtility::showTip(text == kRewardedKey ? std::string("奖励已经领取过啦") : text);
        return;
    }
    claiming_ = true;
    eng::Handle<ZunoAdDialog> self = this;
    info->GetReward([self](bool ret) {
        if (!self) return;
        self->claiming_ = false;
        // Copied before Close, because OnUIClose clears onReward; the copy also lets the last call
        // run without touching the dialog. The callback hears of a refusal too, with the dialog
        // still open.
        OnReward callback = self->onReward;
        if (ret) self->Close();
        if (callback) callback(ret);
    });
}

void ZunoAdDialog::OnCloseClick() {
    Close();
}

void ZunoAdDialog::Close() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

void ZunoAdDialog::OnUIClose() {
    info.reset();
    onReward = nullptr;
    if (AdsModule* ads = Ads()) ads->CloseZunoAd();
    SingleUiBehaviour::OnUIClose();
}

}  // namespace GameClient
