/*
 * Shows a run's result as a card and turns that card into a picture for the platform's share call.
 * Show puts the card on the menu stack, Bind collects the layout's nodes, and OnUIShowArgs fills
 * them from the three values Show passed. A press goes through Share or OnShareClick to
 * ShotScreenPicture, which answers in ShotScreenResult some frames later, or at once when it
 * cannot start. isShotScreen spans that wait and is what Share tests to ignore further presses.
 */
#include "platform/share/ShareBoard.h"

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/log/Log.h"
#include "engine/qr/QrPicture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPixelImage.h"
#include "localization/LocalizedUtil.h"
#include "platform/native/NativeModule.h"
#include "platform/share/ShotScreenPicture.h"
#include "progress/skin/SkinModule.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"
#include "ui/daily/RandomTipText.h"
#include "ui/menu/MenuBackBtn.h"
#include "util/BoardDay.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

namespace {

constexpr const char* kLog = "ShareBoard: ";

// Falls back to 0 when the argument is missing or holds another type. std::any_cast matches the
// exact type, so a long or a float passed here would also read as 0.
int IntArg(const KaloUI::UIArgs& args, size_t i) {
    if (i < args.size())
        if (const int* value = std::any_cast<int>(&args[i])) return *value;
    return 0;
}

void Hide(const eng::NodeRef& node) {
    if (eng::Node* n = node.Get()) n->SetActive(false);
}

}  // namespace

KaloUI::UIGroupRef ShareBoard::Show(int highScore, int score, const std::string& boardDay) {
    RegisterShareScreens();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error(std::string(kLog) + "no menu stack");
        return nullptr;
    }
    // OnUIShowArgs reads these by position (0 the best score, 1 this run's score, 2 the day), so
    // the two must change together.
    return menu->Cover({kBackdrop, kTemplate}, {highScore, score, boardDay});
}

void ShareBoard::Bind(const eng::ComponentData& data) {
    leftcorner = data.FindNode("leftcorner");
    rightcorner = data.FindNode("rightcorner");
    randomTipText = data.FindNode("randomTipText");
    highScore = data.FindNode("highScore");
    score = data.FindNode("score");
    curSkin = data.Find<eng::UIImage>("curSkin");
    QRCode = data.Find<eng::UIPixelImage>("QRCode");
    if (data.Has("shareImg")) shareImg = data.Find<eng::UIPixelImage>("shareImg");
    if (data.Has("maskImg")) maskImg = data.FindNode("maskImg");

    eng::Node& node = GetNode();
    shotScreen = node.GetBehaviour<ShotScreenPicture>();
    if (!shotScreen) shotScreen = &node.AddBehaviour<ShotScreenPicture>();

    // The listener tests this handle at each press, so a press that comes after the card is gone
    // does nothing.
    eng::Handle<ShareBoard> self = this;
    const bool guarded = data.Choice("shareAction", {"Share", "OnShareClick"}, 0) == 0;
    if (eng::Node* button = data.FindNode("share"))
        KaloUI::AddClickListener(*button, [self, guarded] {
            if (!self) return;
            guarded ? self->Share() : self->OnShareClick();
        });
    if (eng::Node* close = data.FindNode("close")) {
        MenuBackBtn::BindClose(*close, eng::Weak(this, &ShareBoard::OnCloseClick));
    }
}

void ShareBoard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    const int best = IntArg(args, 0);
    const int run = IntArg(args, 1);
    const std::string* named = args.size() > 2 ? std::any_cast<std::string>(&args[2]) : nullptr;
    // Without a day that parses, the card uses the plain share address and the best score. With
    // one, the highScore label shows this run's score in the day's text and the best score is not
    // shown.
    const std::optional<BoardDay> day = named ? BoardDay::Parse(*named) : std::nullopt;
    const std::string& shareUrl = Defines::KALO_GAME_SHARE_URL();
    ShowQrCode(day ? day->AddressFrom(shareUrl) : shareUrl);
    if (eng::Node* label = score.Get()) KaloUI::SetText(*label, std::to_string(run));
    if (eng::Node* label = highScore.Get())
        KaloUI::SetText(*label, day ? LocalizedUtil::T("U_TODAYBOARD_SHARE", day->Text(), run)
                                    : LocalizedUtil::T("U_MAXSCORE") + std::to_string(best));
    Hide(maskImg);
    if (shareImg) shareImg->GetNode().SetActive(false);
    ShowSkinPicture();
    if (eng::Node* label = randomTipText.Get()) KaloUI::SetText(*label, RandomTipText::PickTip());
    // A card shown again starts ready to share, whatever state its last showing ended in.
    isShotScreen = false;
}

void ShareBoard::ShowQrCode(const std::string& address) {
    if (!QRCode) return;
    eng::Log::Info(std::string(kLog) + "the QR code reads " + address);
    if (std::optional<eng::Image> code = eng::QrPicture(address, kQrPixelsPerModule)) {
        QRCode->SetPixels(std::move(*code));
    } else {
        eng::Log::Error(std::string(kLog) + "no QR code for the share address");
    }
}

void ShareBoard::ShowSkinPicture() {
    if (!curSkin) return;
    const Client* client = Client::Ins();
    const Skin* skin = client && client->Skin ? client->Skin->GetSelectedSkin() : nullptr;
    if (!skin || skin->ShareName.empty()) {
        eng::Log::Warning(std::string(kLog) + "no selected skin with a share picture");
        return;
    }
    curSkin->SetSprite("Share/" + skin->ShareName);
}

void ShareBoard::OnShareClick() {
    // Set before the capture is asked for, because CutImage calls back with false straight away
    // when its routine cannot start. Set afterwards, the flag would stay true and Share would
    // ignore the presses that follow.
    isShotScreen = true;
    eng::Node* from = leftcorner.Get();
    eng::Node* to = rightcorner.Get();
    if (!shotScreen || !from || !to) {
        eng::Log::Error(std::string(kLog) + "the card has no corners to capture between");
        ShotScreenResult(false);
        return;
    }
    shotScreen->CaptureScreen(from->WorldPosition(), to->WorldPosition(),
                              eng::Weak(this, &ShareBoard::ShotScreenResult));
}

void ShareBoard::Share() {
    if (isShotScreen) return;
    OnShareClick();
}

void ShareBoard::ShotScreenResult(bool captured) {
    isShotScreen = false;
    if (!captured) {
        eng::Log::Error(std::string(kLog) + "the card could not be captured; nothing is shared");
        return;
    }
    // A true result comes only from ShotScreenPicture, so shotScreen is set here, and its picture
    // and Path_save both belong to the new capture.
    if (shareImg) shareImg->SetPixels(shotScreen->ScreenShot());
    Client* client = Client::Ins();
    if (!client || !client->Native) {
        eng::Log::Error(std::string(kLog) + "no platform plug-in to share " + shotScreen->Path_save);
        return;
    }
    client->Native->Share("", shotScreen->Path_save, "");
}

void ShareBoard::OnCloseClick() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
