/*
 * Connects the bar's buttons to boards that its owner opens. Awake finds the nodes and attaches
 * the clicks, Bind may replace two of those nodes, and InitCallBack supplies the opener and
 * callbacks that the three board buttons need before they are pressed. The leaderboard button goes
 * to the main board's service instead. SetBottomBg does not follow the skin or language by itself,
 * so the owner calls it again after a change.
 */
#include "ui/menu/BottomItem.h"

#include <stdexcept>
#include <string>

#include "client/Client.h"
#include "client/RequiredService.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/log/Log.h"
#include "engine/ui/UIImage.h"
#include "localization/Localization.h"
#include "progress/common/CommonDefine.h"
#include "progress/skin/SkinModule.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"
#include "ui/menu/MainBoard.h"

namespace GameClient {

namespace L10n = KaloPlugin::Localization;

void BottomItem::Awake() {
    eng::Node& root = GetNode();
    btnImg = KaloUI::FindDescendant(root, "SkinsBtn");
    // Searched for below the button, not the whole bar, so a Title elsewhere in the bar is not
    // taken by mistake.
    if (btnImg) normalBtn = KaloUI::FindDescendant(*btnImg, "Title");
    auto onClick = [this, &root](const char* name, void (BottomItem::*handler)()) {
        if (eng::Node* node = KaloUI::FindDescendant(root, name))
            KaloUI::AddClickListener(*node, eng::Weak(this, handler));
    };
    onClick("SkillsBtn", &BottomItem::OnSkillClick);
    onClick("RuleBtn", &BottomItem::OnRuleClick);
    onClick("SkinsBtn", &BottomItem::OnSkinClick);
    onClick("RankBtn", &BottomItem::OnLeadBoardClick);
}

// A setting that is absent leaves its node as it was.
void BottomItem::Bind(const eng::ComponentData& data) {
    if (data.Has("normalBtn")) normalBtn = data.FindNode("normalBtn");
    if (data.Has("btnImg")) btnImg = data.FindNode("btnImg");
}

void BottomItem::InitCallBack(BoardOpener opener, Callback skill, Callback rule, Callback skin,
                              Callback skillStart, Callback ruleStart, Callback skinStart) {
    // Tested before anything is stored, so a refused call leaves the earlier opener and callbacks
    // in place.
    if (!opener) throw std::invalid_argument("the bottom bar needs an opener for its boards");
    openBoard_ = std::move(opener);
    skillCallBack = std::move(skill);
    RuleCallBack = std::move(rule);
    SkinCallback = std::move(skin);
    skillStartCallBack = std::move(skillStart);
    ruleStartCallBack = std::move(ruleStart);
    skinStartCallBack = std::move(skinStart);
}

L10n::LanguageEnum BottomItem::BottomLanguage() {
    namespace Prefs = KaloPlugin::Data::PrefKeys;
    if (auto stored = KaloPlugin::Security::PlayerPrefsAES::GetString(Prefs::kLanguage))
        if (auto language = L10n::TryParseLanguage(*stored);
            language && *language != L10n::LanguageEnum::unkonwn)
            return *language;
    return L10n::Localization::Language();
}

std::string_view BottomItem::TitleSuffix(L10n::LanguageEnum language) {
    if (language == L10n::LanguageEnum::zht) return "_zht";
    if (language == L10n::LanguageEnum::en) return "_en";
    return "_zh";
}

void BottomItem::SetBottomBg() {
    const Client* client = Client::Ins();
    const Skin* skin = client && client->Skin ? client->Skin->GetSelectedSkin() : nullptr;
    if (!skin) {
        eng::Log::Warning("BottomItem: no selected skin; the skin button keeps its picture");
        return;
    }
    // A missing node, or one without an image, is passed over.
    auto setSprite = [](const eng::NodeRef& node, const std::string& sprite) {
        if (auto* image = node ? node->GetBehaviour<eng::UIImage>() : nullptr)
            image->SetSprite("UI/" + sprite);
    };
    // The title picture depends on skin and language, the button's own picture on the skin alone.
    // An ImageName of "Star" in English loads "UI/Star_en".
    setSprite(normalBtn, skin->ImageName + std::string(TitleSuffix(BottomLanguage())));
    setSprite(btnImg, skin->SkinColor);
}

void BottomItem::OpenBoard(const char* board, const Callback& start, Callback onClose) {
    // Thrown before the start callback runs, so nothing is started for a board that cannot open.
    if (!openBoard_) throw ServiceNotProvided("BottomItem::openBoard");
    if (start) start();
    openBoard_(board, std::move(onClose));
}

void BottomItem::OnSkillClick() {
    // The close callback is copied into OpenBoard's by-value parameter, so the member is still
    // there for the next press.
    OpenBoard(kSkillBoard, skillStartCallBack, skillCallBack);
}

void BottomItem::OnRuleClick() {
    OpenBoard(kRuleBoard, ruleStartCallBack, RuleCallBack);
}

void BottomItem::OnSkinClick() {
    OpenBoard(kSkinBoard, skinStartCallBack, SkinCallback);
}

// Does not use openBoard_, so this button works without InitCallBack. The service takes the score
// as text.
void BottomItem::OnLeadBoardClick() {
    const std::string best = std::to_string(CommonDefine::MaxScore());
    MainBoard::showLeaderboard(kLeaderboard, best);
}

}  // namespace GameClient
