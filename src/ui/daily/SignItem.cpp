/*
 * Draws one calendar cell by switching its child nodes on and off. There is no separate state
 * flag, so IsToday and IsTicked read the answer back from the nodes that are active. Awake finds
 * the parts by name, then Bind replaces those the layout names, and both record the tick's resting
 * scale. SetData applies the plain look through SetOrigin first and only then ticks the cell,
 * since the other order would hide the tick again.
 */
#include "ui/daily/SignItem.h"

#include <string>

#include "client/Client.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIImage.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

namespace {
void Show(const eng::NodeRef& node, bool shown) {
    if (node) node->SetActive(shown);
}
bool Shown(const eng::NodeRef& node) {
    return node && node->ActiveSelf();
}
}  // namespace

void SignItem::Awake() {
    eng::Node& root = GetNode();
    auto find = [&root](const char* name) { return eng::NodeRef(KaloUI::FindDescendant(root, name)); };
    goSigned = find("Signed");
    goNoSigned = find("NoSigned");
    slideBlue = find("SlideBlue");
    slideyellow = find("SlideYellow");
    imgNormal = find("ImgNormal");
    imgToday = find("ImgToday");
    imgTick = find("Tick");
    imgCurrency = find("Currency");
    txtDayNum = find("DayText");
    txtCount = find("Count");
    if (imgTick) tickScale_ = imgTick->LocalScale();
}

void SignItem::Bind(const eng::ComponentData& data) {
    auto bind = [&data](const char* key, eng::NodeRef& field) {
        if (data.Has(key)) field = data.FindNode(key);
    };
    bind("goSigned", goSigned);
    bind("goNoSigned", goNoSigned);
    bind("slideBlue", slideBlue);
    bind("slideyellow", slideyellow);
    bind("imgNormal", imgNormal);
    bind("imgToday", imgToday);
    bind("imgTick", imgTick);
    bind("imgCurrency", imgCurrency);
    bind("txtDayNum", txtDayNum);
    bind("txtCount", txtCount);
    // The tick may now be another node, so its resting scale is read again; SetTick ends on this
    // value.
    if (imgTick) tickScale_ = imgTick->LocalScale();
}

void SignItem::SetData(const SignItemData& data) {
    Data = data;
    if (imgCurrency)
        if (auto* image = imgCurrency->GetBehaviour<eng::UIImage>()) image->SetSprite("UI/" + data.ImgPath);
    SetOrigin();
    const Client* client = Client::Ins();
    // With DayNum() at 3, the cells of days 1 to 3 are ticked and day 4 is not.
    if (client && client->Sign && client->Sign->DayNum() >= Data.DayNum) SetTick();
}

void SignItem::SetOrigin() {
    Show(imgToday, false);
    Show(goSigned, false);
    Show(slideyellow, false);
    Show(slideBlue, true);
    Show(goNoSigned, true);
    if (txtCount) KaloUI::SetText(*txtCount, "x" + std::to_string(Data.Count));
}

void SignItem::SetToday(bool show) {
    Show(imgToday, show);
    Show(slideyellow, show);
    Show(imgNormal, !show);
    Show(slideBlue, !show);
}

void SignItem::SetTick() {
    Show(goSigned, true);
    Show(imgToday, true);
    Show(slideyellow, true);
    Show(imgNormal, false);
    Show(slideBlue, false);
    if (!imgTick) return;
    // A pop still running would go on changing the scale, so it is stopped before the new one
    // starts.
    tickPop_.Kill();
    imgTick->SetLocalScale(tickScale_ * kTickStartScale);
    if (eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld())) {
        tickPop_ = tweens->Scale(*imgTick, tickScale_, kTickPop).SetUpdate(true);
    } else {
        // With no tween manager nothing would shrink the enlarged tick, so it gets its resting
        // scale at once.
        imgTick->SetLocalScale(tickScale_);
    }
}

bool SignItem::IsToday() const {
    // SetTick lights the same gold parts as SetToday(true); only the signed node tells the two
    // states apart.
    return Shown(imgToday) && Shown(slideyellow) && !Shown(goSigned);
}

bool SignItem::IsTicked() const {
    return Shown(goSigned);
}

}  // namespace GameClient
