/*
 * Puts the shop and settings screens on a real menu stack and lets a test read and press them by
 * screen name and node path. The constructor loads the texts, registers the screens, starts the
 * client and then swaps the shop's services for fakes that log into `calls`. Lookups go through
 * Screen and Find, which see only the top page, and the readers and Click build on them. A shown
 * video stays pending until PlayVideo ends it.
 */
#include "support/ShopSettingsFixture.h"

#include "app/AppWiring.h"
#include "engine/fs/Paths.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "support/LocalizationFixtures.h"
#include "ui/ModMenu.h"
#include "ui/ModTip.h"
#include "ui/ScreenHelpers.h"
#include "ui/UIRegistry.h"
#include "ui/shop/RegisterShopSettings.h"

namespace testsupport {

namespace L10n = KaloPlugin::Localization;
using GameClient::ShopSettingsServices;

// `progress` is built before this body and has already put its own table folder into the list, so
// `savedAssets_`, declared last, includes that folder. The list set here drops it, which changes
// no table because `progress` was given the shipped ones by default. On teardown the destructor
// restores the saved list first, then `progress` restores the one from before it.
ShopSettingsFixture::ShopSettingsFixture() : savedAssets_(eng::Paths::AssetDirs()) {
    eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
    L10n::Localization::Init(L10n::LanguageEnum::en);
    L10n::LString::Load_ScriptText();
    L10n::LString::Load_UIPrefabText();
    ui.SetLocalizer([](std::string_view key) { return L10n::LocalizedUtil::T(key); });
    KaloUI::RegisterUIBehaviours();
    GameClient::RegisterShopAndSettingsScreens();
    GameApp::WireScreens(world);  // the game's own services; the fixture replaces the shop's below
    world.SetService<eng::Audio>(&audio);
    progress.Start("{}");

    // The stack's own start step would start a second client: it stays disabled, its stack works.
    menu = &world.CreateNode("ModMenu").AddBehaviour<KaloUI::ModMenu>();
    menu->SetEnabled(false);
    world.CreateNode("ModTip").AddBehaviour<KaloUI::ModTip>();

    ShopSettingsServices::isVideoReady = [this] { return videoReady; };
    ShopSettingsServices::showVideo = [this](std::string_view placement, ShopSettingsServices::Action start,
                                             ShopSettingsServices::VideoFinished finish) {
        // Neither callback runs here: both are kept for PlayVideo, and a second request replaces
        // the first.
        calls.push_back("showVideo:" + std::string(placement));
        videoStart = std::move(start);
        videoFinish = std::move(finish);
    };
    auto record = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
    ShopSettingsServices::showBanner = record("showBanner");
    ShopSettingsServices::hideBanner = record("hideBanner");
    ShopSettingsServices::review = record("review");
    ShopSettingsServices::cleanNotifications = record("cleanNotifications");
    ShopSettingsServices::readyNotifications = record("readyNotifications");
    ShopSettingsServices::openRedeemBoard = record("openRedeemBoard");
}

ShopSettingsFixture::~ShopSettingsFixture() {
    // The world sits in the base fixture and outlives `audio`, so its pointer has to be cleared
    // before the members go.
    world.SetService<eng::Audio>(nullptr);
    eng::Paths::SetAssetDirs(savedAssets_);
    l10n_test::ResetLocalization();
}

eng::Node* ShopSettingsFixture::Screen(const std::string& screen) const {
    const KaloUI::UIPage* page = menu->TopPage();
    if (!page) return nullptr;
    // Searches from the last group back, so when two groups hold a screen of the same name the
    // later one wins. Items without an instance are skipped.
    for (auto group = page->Groups.rbegin(); group != page->Groups.rend(); ++group)
        for (const KaloUI::UIItem& item : (*group)->Items)
            if (item.Instance && item.Instance->Name() == screen) return item.Instance.Get();
    return nullptr;
}

eng::Node* ShopSettingsFixture::Find(const std::string& screen, const std::string& path) const {
    eng::Node* root = Screen(screen);
    return root ? root->Find(path) : nullptr;
}

std::string ShopSettingsFixture::TextAt(const std::string& screen, const std::string& path) const {
    eng::Node* node = Find(screen, path);
    auto* text = node ? node->GetBehaviour<eng::UIText>() : nullptr;
    return text ? text->Text() : "<none>";
}

std::string ShopSettingsFixture::SpriteAt(const std::string& screen, const std::string& path) const {
    eng::Node* node = Find(screen, path);
    auto* image = node ? node->GetBehaviour<eng::UIImage>() : nullptr;
    return image ? image->SpriteName() : "<none>";
}

// False also when the node does not exist, so it alone does not prove that something is hidden.
bool ShopSettingsFixture::ActiveAt(const std::string& screen, const std::string& path) const {
    eng::Node* node = Find(screen, path);
    return node && node->ActiveInHierarchy();
}

// A button answers with its own Click result. A toggle is flipped and always gives true; a node
// with both counts as a button.
bool ShopSettingsFixture::Click(const std::string& screen, const std::string& path) {
    eng::Node* node = Find(screen, path);
    if (!node) return false;
    if (auto* button = node->GetBehaviour<eng::UIButton>()) return button->Click();
    if (auto* toggle = node->GetBehaviour<eng::UIToggle>()) {
        toggle->SetIsOn(!toggle->IsOn());
        return true;
    }
    return false;
}

std::vector<std::string> ShopSettingsFixture::TopGroup() const {
    std::vector<std::string> names;
    const KaloUI::UIPage* page = menu->TopPage();
    // The second check matters because back() on an empty container is undefined.
    if (!page || page->Groups.empty()) return names;
    for (const KaloUI::UIItem& item : page->Groups.back()->Items) names.push_back(item.Template);
    return names;
}

size_t ShopSettingsFixture::GroupCount() const {
    const KaloUI::UIPage* page = menu->TopPage();
    return page ? page->Groups.size() : 0;
}

std::string ShopSettingsFixture::Tip() const {
    GameClient::CommonTip* tip = GameClient::CommonTip::Ins();
    return tip ? tip->LastText() : "";
}

void ShopSettingsFixture::PressBack() {
    input.InjectKey("Escape");
    for (int i = 0; i < 2; ++i) {
        input.BeginFrame();
        ui.Update();  // the UI's navigation hands the press to the screen on top
        Frame(0.05);
    }
}

void ShopSettingsFixture::PlayVideo(bool watched) {
    ASSERT_TRUE(videoFinish) << "no video was shown";
    if (videoStart) videoStart();
    auto finish = std::move(videoFinish);
    // Cleared before the callback runs, so a handler that asks for another video keeps its new
    // callback, and a second PlayVideo without a new request fails the assertion above.
    videoFinish = {};
    finish(watched);
}

// Compares whole entries: "showVideo" alone does not count "showVideo:<placement>".
int ShopSettingsFixture::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace testsupport
