/*
 * Connects the behaviour type names used in layout templates to C++ classes by filling the
 * engine's BehaviourRegistry. An entry with settings also carries a bind function that copies them
 * from the node's ComponentData into the fields. Where a binder passes the field's current value
 * as the fallback, a missing setting leaves the class's default in place. Unknown language names
 * and target paths are reported through ComponentData::Problem and skipped, so the rest of the
 * behaviour still binds.
 */
#include "ui/UIRegistry.h"

#include "engine/ui/BehaviourRegistry.h"
#include "localization/LanguageEnum.h"
#include "ui/LocalizedBehaviours.h"
#include "ui/ScreenHelpers.h"
#include "ui/menu/MainBoard.h"

namespace KaloUI {

namespace {

using eng::BehaviourRegistry;
using eng::ComponentData;

// Registers T with separate create and bind functions. The cast in the second is valid because the
// first makes a T for the same entry; bind is captured by value because it is used after this call
// has returned.
template <class T, class BindFn>
void RegisterWith(const char* type, BindFn bind) {
    BehaviourRegistry::Register(
        type,
        [](eng::Node& node, const ComponentData&) -> eng::Behaviour* { return &node.AddBehaviour<T>(); },
        [bind](eng::Behaviour& b, const ComponentData& data) { bind(static_cast<T&>(b), data); });
}

void BindTweenAnimation(GameClient::TweenAnimation& t, const ComponentData& d) {
    using Kind = GameClient::TweenAnimation::Kind;
    // The kind is read first, because it decides how "to" fills the vector below.
    t.kind =
        static_cast<Kind>(d.Choice("kind", {"Move", "Scale", "Fade", "RotateZ"}, static_cast<int>(t.kind)));
    if (const eng::TemplateValue* to = d.Props().Get("to"); to && to->IsNumber()) {
        const float v = static_cast<float>(to->number);
        // A single number 1.2 scales x and y alike, giving {1.2, 1.2, 1}; for the other kinds it
        // goes into x alone, giving {1.2, 0, 0}.
        t.to = t.kind == Kind::Scale ? eng::Vec3{v, v, 1} : eng::Vec3{v, 0, 0};
    } else if (d.Has("to")) {
        const eng::Vec2 v = d.Vector("to", t.to.XY());
        t.to = {v.x, v.y, t.kind == Kind::Scale ? 1.0f : 0.0f};
    }
    t.duration = d.Float("duration", t.duration);
    t.delay = d.Float("delay", t.delay);
    // Choice yields a position in the list, which is cast to the enum, so the names must stay in
    // the enumerators' order.
    t.ease = static_cast<eng::Ease>(
        d.Choice("ease",
                 {"Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
                  "OutCubic", "InOutCubic", "InBack", "OutBack", "InOutBack", "OutBounce"},
                 static_cast<int>(t.ease)));
    t.loops = d.Int("loops", t.loops);
    // The fallback is index 0, so a missing loopType gives Restart whatever the field held.
    t.loopType =
        d.Choice("loopType", {"Restart", "Yoyo"}, 0) == 1 ? eng::LoopType::Yoyo : eng::LoopType::Restart;
    t.realTime = d.Bool("realTime", t.realTime);
    t.autoPlay = d.Bool("autoPlay", t.autoPlay);
}

void BindShowByLang(ShowByLang& s, const ComponentData& d) {
    namespace L10n = KaloPlugin::Localization;
    s.rule.show = d.Bool("show", s.rule.show);
    s.rule.langs.clear();
    if (const eng::TemplateValue* langs = d.Props().Get("langs")) {
        for (const eng::TemplateValue& item : langs->items) {
            // A numeric item loses its fraction and becomes text, 10.0 turning into "10", so names
            // and numbers share one parser.
            std::string text =
                item.IsNumber() ? std::to_string(static_cast<long long>(item.number)) : item.text;
            if (auto lang = L10n::TryParseLanguage(text))
                s.rule.langs.push_back(*lang);
            else
                d.Problem("langs", "names no language: " + text);
        }
    }
    s.Targets.clear();
    if (const eng::TemplateValue* targets = d.Props().Get("Targets")) {
        eng::Node& root = d.TemplateRoot();
        for (const eng::TemplateValue& item : targets->items) {
            const std::string& path = item.text;
            // An empty path means this node, "/Panel/Title" is looked up as "Panel/Title" from the
            // template's root, and "Title" is looked up from this node.
            eng::Node* node = path.empty()          ? &d.GetNode()
                              : path.front() == '/' ? root.Find(std::string_view(path).substr(1))
                                                    : d.GetNode().Find(path);
            if (node)
                s.Targets.push_back(node);
            else
                d.Problem("Targets", "names no node: " + path);
        }
    }
    s.Apply();
}

}  // namespace

void RegisterUIBehaviours() {
    RegisterWith<GameClient::CommonTip>("CommonTip", [](GameClient::CommonTip& tip, const ComponentData& d) {
        if (d.Has("label")) tip.label = d.FindNode("label");
    });
    BehaviourRegistry::Register<GameClient::WaitTip>("WaitTip");
    BehaviourRegistry::Register<GameClient::Black>("Black");
    BehaviourRegistry::Register<GameClient::TweenOnUIShow>("TweenOnUIShow");
    BehaviourRegistry::Register<GameClient::MainBoard>("MainBoard");
    RegisterWith<GameClient::UIFadeIn>("UIFadeIn", [](GameClient::UIFadeIn& f, const ComponentData& d) {
        f.onlyOnResume = d.Bool("onlyOnResume", f.onlyOnResume);
    });
    RegisterWith<GameClient::TweenAnimation>("TweenAnimation", BindTweenAnimation);
    RegisterWith<GameClient::AutoAudioBtn>("AutoAudioBtn",
                                           [](GameClient::AutoAudioBtn& b, const ComponentData& d) {
                                               b.AudioClipPath = d.String("AudioClipPath", b.AudioClipPath);
                                           });
    RegisterWith<GameClient::PlaySfxOnEnable>(
        "PlaySfxOnEnable",
        [](GameClient::PlaySfxOnEnable& p, const ComponentData& d) { p.clip = d.String("clip", p.clip); });
    RegisterWith<TextHelper>("TextHelper", [](TextHelper& t, const ComponentData& d) {
        t.helper.Key = d.String("Key");
        t.helper.OriginStringValue = d.String("OriginStringValue");
        t.Apply();
    });
    RegisterWith<ShowByLang>("ShowByLang", BindShowByLang);
}

}  // namespace KaloUI
