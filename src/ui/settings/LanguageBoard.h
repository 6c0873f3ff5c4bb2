// The language board: simplified Chinese, traditional Chinese and English. Choosing one stores its name
// under "lang" in the encrypting preference store and restarts the game, which starts again in it. The
// check mark shows the language in use: the stored one, else the current localization language, else
// the system language, else English; a language the board does not offer marks nothing.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "localization/LanguageEnum.h"
#include "ui/UIBehaviour.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class LanguageItem;

class LanguageBoard : public KaloUI::UIBehaviour, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/LanguageBoard";
    // The stored names of the three choices, by item index.
    static constexpr const char* kLanguageNames[] = {"zh", "zht", "en"};

    static void Show();
    // The language the board marks, from the stored "lang", the localization and the system language.
    static KaloPlugin::Localization::LanguageEnum CurrentLanguage();
    // The item of a language (0, 1, 2), or nothing for a language the board does not offer.
    static std::optional<int> ItemOf(KaloPlugin::Localization::LanguageEnum language);

    void Bind(const eng::ComponentData& data);
    void OnUIShow(const KaloUI::UIArgs& args) override;
    void RefreshUI();
    void OnValueChange(int index);
    void ShowCheck(int index);
    void OnClose();

    std::vector<eng::Handle<LanguageItem>> languageItems;
    KaloPlugin::Localization::LanguageEnum curLanguage = KaloPlugin::Localization::LanguageEnum::unkonwn;

    // Back closes the board.
    bool OnBackPressed() override;

  protected:
  private:
    bool restarting_ = false;
};

}  // namespace GameClient
