// The collection screens on a real menu stack with the shipped layouts, English texts, the meta-game
// modules started from the shipped tables, a tip layer, an input of the test's own (for Back and the
// arrow keys) and recording seams for the shop and the banner.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppWiring.h"
#include "engine/fs/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/ProgressServices.h"
#include "support/LocalizationFixtures.h"
#include "support/ProgressWorld.h"
#include "support/SceneFixture.h"
#include "ui/ModMenu.h"
#include "ui/ModTip.h"
#include "ui/ScreenHelpers.h"
#include "ui/UIRegistry.h"
#include "ui/collection/CellWidgets.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/collection/RegisterCollection.h"

namespace collection_test {

namespace L10n = KaloPlugin::Localization;

inline std::string T(std::string_view key) {
    return L10n::LocalizedUtil::T(key);
}

struct ShopCall {
    bool isCoin;
    std::function<void()> onClose;
};

class CollectionFixture : public testsupport::SceneFixture {
  protected:
    CollectionFixture() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
        L10n::Localization::Init(L10n::LanguageEnum::en);
        L10n::LString::Load_ScriptText();
        L10n::LString::Load_UIPrefabText();
        ui.SetLocalizer([](std::string_view key) { return L10n::LocalizedUtil::T(key); });
        KaloUI::RegisterUIBehaviours();
        GameClient::RegisterCollectionScreens();
        GameApp::WireScreens(world);  // the game's own services; the fixture replaces those it counts
        progress.Start();
        // The menu module's start step would make a client of its own: the stack is all the tests need.
        eng::Node& menuNode = world.CreateNode("ModMenu");
        menu = &menuNode.AddBehaviour<KaloUI::ModMenu>();
        menu->SetEnabled(false);
        world.CreateNode("ModTip").AddBehaviour<KaloUI::ModTip>();

        using Seams = GameClient::CollectionSeams;
        Seams::showShop = [this](bool isCoin, std::function<void()> onClose) {
            shops.push_back({isCoin, std::move(onClose)});
        };
        Seams::showBanner = [this] { ++bannersShown; };
        Seams::hideBanner = [this] { ++bannersHidden; };
        GameClient::ProgressServices::reportEvent = [this](std::string_view id, std::string_view label, int) {
            events.push_back(std::string(id) + "|" + std::string(label));
        };
    }
    ~CollectionFixture() override {
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    // One frame with `key` held down in it.
    void PressKey(const char* key) {
        ASSERT_TRUE(input.InjectKey(key));
        input.BeginFrame();
        ui.Update();  // Back, OK and the arrows go through the UI's navigation first
        Frame(1.0 / 30);
        input.BeginFrame();
        ui.Update();
    }
    static eng::Node* Find(eng::Node& root, std::string_view path) {
        return GameClient::CollectionUI::FindBound(root, path);
    }
    static std::string TextAt(eng::Node& root, std::string_view path) {
        eng::Node* node = Find(root, path);
        return node ? std::string(GameClient::CollectionUI::LabelOf(node)) : "<none>";
    }
    static std::string PictureAt(eng::Node& root, std::string_view path) {
        eng::Node* node = Find(root, path);
        return node ? std::string(GameClient::CollectionUI::PictureOf(node)) : "<none>";
    }
    static bool ShownAt(eng::Node& root, std::string_view path) {
        eng::Node* node = Find(root, path);
        return node && node->ActiveSelf();
    }
    static bool Click(eng::Node& root, std::string_view path) {
        eng::Node* node = Find(root, path);
        auto* button = node ? node->GetBehaviour<eng::UIButton>() : nullptr;
        return button && button->Click();
    }
    std::string TipText() const {
        return GameClient::CommonTip::Ins() ? GameClient::CommonTip::Ins()->LastText() : "";
    }
    size_t GroupCount() const {
        size_t n = 0;
        for (const auto& page : menu->Pages()) n += page->Groups.size();
        return n;
    }

    std::vector<std::filesystem::path> savedAssets;
    eng::Input input;
    eng::UISystem ui{world, input};
    testsupport::ProgressWorld progress;
    KaloUI::ModMenu* menu = nullptr;
    std::vector<ShopCall> shops;
    std::vector<std::string> events;
    int bannersShown = 0, bannersHidden = 0;
};

}  // namespace collection_test
