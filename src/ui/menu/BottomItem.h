// The main menu's bottom bar: the skills, rules, skin and leaderboard buttons. The skin button is drawn
// in the selected skin's colour with the skin's title picture in the player's language; the boards it
// opens are given a callback to run when they close (the main board refreshes itself with it), and an
// optional start callback runs just before each board opens. The bar's owner (the main board, the game
// screen) gives the opener its boards open through; a button pressed before that is a missing wire
// (ServiceNotProvided naming "BottomItem::openBoard"), never a board opened some other way.
//
// Binds by name: SkinsBtn (btnImg, the skin-coloured button) with Title (normalBtn, the title picture),
// SkillsBtn, RuleBtn, RankBtn; layout settings normalBtn and btnImg (paths) override.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "localization/LanguageEnum.h"

namespace GameClient {

class BottomItem : public eng::Behaviour {
  public:
    using Callback = std::function<void()>;
    using BoardOpener = std::function<void(const char* board, Callback onClose)>;
    static constexpr const char* kSkillBoard = "UI/SkillAndGiftBoard";
    static constexpr const char* kRuleBoard = "UI/RuleBoard";
    static constexpr const char* kSkinBoard = "UI/SkinBoard";
    static constexpr const char* kLeaderboard = "score";

    eng::NodeRef normalBtn, btnImg;
    Callback skillCallBack, RuleCallBack, SkinCallback;
    Callback skillStartCallBack, ruleStartCallBack, skinStartCallBack;

    void Bind(const eng::ComponentData& data);
    // `opener` is required (an empty one is refused with std::invalid_argument); the start callbacks
    // may be empty.
    void InitCallBack(BoardOpener opener, Callback skill, Callback rule, Callback skin, Callback skillStart,
                      Callback ruleStart, Callback skinStart);
    // Puts the selected skin's pictures on the skin button.
    void SetBottomBg();

    void OnSkillClick();
    void OnRuleClick();
    void OnSkinClick();
    void OnLeadBoardClick();

    // The language the title picture is chosen by: the stored "lang" preference read by name (any
    // case), else (missing, not a language, or the unknown language) the current localization language.
    static KaloPlugin::Localization::LanguageEnum BottomLanguage();
    // "_zht" for traditional Chinese, "_en" for English, "_zh" for every other language.
    static std::string_view TitleSuffix(KaloPlugin::Localization::LanguageEnum language);

  protected:
    void Awake() override;

  private:
    void OpenBoard(const char* board, const Callback& start, Callback onClose);

    BoardOpener openBoard_;
};

}  // namespace GameClient
