/*
 * Keeps one slot per advert kind, and the slot rather than the scene node decides whether a card
 * is up. Show fills a slot and draws it, Close ends a card early, and Update ends those whose time
 * has run out before redrawing or refreshing the rest. Each of these ends a card through Finish,
 * which destroys the node, empties the slot and reports the result. Drawing may fail without
 * disturbing the countdown, which depends on the clock alone.
 */
#include "ui/ads/DrawnAdPresenter.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/LayoutTemplate.h"
#include "ui/ModTip.h"
#include "ui/UIMod.h"
#include "ui/WidgetGlue.h"
#include "ui/ads/SimulatedAdCard.h"

namespace KaloUI {

namespace {

constexpr const char* kLog = "[DrawnAdPresenter] ";
// Frame steps such as 0.1 s do not add up exactly; a card of 5 s ends on the fiftieth such frame.
constexpr double kTimeSlack = 1e-9;
constexpr GameClient::AdKind kKinds[] = {GameClient::AdKind::RewardedVideo, GameClient::AdKind::Interstitial,
                                         GameClient::AdKind::Banner};

// Gives the tip layer's parent, so that cards become its siblings, or the layer itself when it is
// a root.
eng::Node* BesideTheTipLayer() {
    ModTip* tip = ModTip::Ins();
    if (!tip || tip->IsDestroying()) return nullptr;
    eng::Node& layer = tip->GetNode();
    return layer.Parent() ? layer.Parent() : &layer;
}

int OrderOf(GameClient::AdKind kind) {
    switch (kind) {
        case GameClient::AdKind::RewardedVideo:
            return DrawnAdPresenter::kVideoOrder;
        case GameClient::AdKind::Interstitial:
            return DrawnAdPresenter::kInterstitialOrder;
        case GameClient::AdKind::Banner:
            break;
    }
    return DrawnAdPresenter::kBannerOrder;
}

// A node already being destroyed counts as gone, so it is neither destroyed twice nor kept as a
// card's view.
bool Alive(const eng::NodeRef& node) {
    return node && !node->IsDestroying();
}

}  // namespace

std::string_view DrawnAdPresenter::LayoutOf(AdKind kind) {
    switch (kind) {
        case AdKind::RewardedVideo:
            return "UI/SimulatedVideoAd";
        case AdKind::Interstitial:
            return "UI/SimulatedInterstitialAd";
        case AdKind::Banner:
            break;
    }
    return "UI/SimulatedBanner";
}

DrawnAdPresenter::DrawnAdPresenter(const eng::Clock& clock, HostFinder host)
    : clock_(clock), host_(host ? std::move(host) : HostFinder(&BesideTheTipLayer)) {}

DrawnAdPresenter::~DrawnAdPresenter() {
    for (Card& card : cards_)
        if (Alive(card.view)) card.view->GetWorld().Destroy(card.view.Get());
}

void DrawnAdPresenter::Show(AdKind kind, double durationSeconds, Finished onFinished) {
    // The old card's callback hears false before the slot is refilled, because Finish resets the
    // whole slot.
    if (Slot(kind).showing) Finish(kind, false);
    Card& card = Slot(kind);
    card.showing = true;
    card.startedAt = clock_.RealTime();
    // Zero or less is stored as 0, which marks a card without a countdown.
    card.duration = durationSeconds > 0 ? durationSeconds : 0;
    card.onFinished = std::move(onFinished);
    Draw(kind);
    Refresh(kind);
}

void DrawnAdPresenter::Close(AdKind kind) {
    const Card& card = Slot(kind);
    if (!card.showing) return;
    // A 5 s card closed after 3 s reports false; a card without a countdown reports true.
    Finish(kind, card.duration <= 0 || TimeUp(card));
}

bool DrawnAdPresenter::IsShowing(AdKind kind) const {
    return Slot(kind).showing;
}

void DrawnAdPresenter::Update() {
    for (AdKind kind : kKinds) {
        const Card& card = Slot(kind);
        if (card.showing && card.duration > 0 && TimeUp(card)) Finish(kind, true);
    }
    // A second pass, so a card shown by a callback during the first one is refreshed in the same
    // frame.
    for (AdKind kind : kKinds) {
        if (!Slot(kind).showing) continue;
        if (!Alive(Slot(kind).view)) Draw(kind);  // its scene went away, or there was none before
        Refresh(kind);
    }
}

double DrawnAdPresenter::RemainingSeconds(AdKind kind) const {
    const Card& card = Slot(kind);
    if (!card.showing || card.duration <= 0) return 0;
    const double left = card.duration - (clock_.RealTime() - card.startedAt);
    // Time can run past the duration before the next Update ends the card, hence the floor at 0.
    return left > 0 ? left : 0;
}

eng::Node* DrawnAdPresenter::CardNode(AdKind kind) const {
    const Card& card = Slot(kind);
    return card.showing && Alive(card.view) ? card.view.Get() : nullptr;
}

bool DrawnAdPresenter::TimeUp(const Card& card) const {
    return clock_.RealTime() - card.startedAt + kTimeSlack >= card.duration;
}

void DrawnAdPresenter::Finish(AdKind kind, bool watched) {
    // The slot is free before the callback runs, so the callback may show the next card.
    Card& card = Slot(kind);
    if (Alive(card.view)) card.view->GetWorld().Destroy(card.view.Get());
    // Moved out first, since the reset on the next line would discard it.
    Finished done = std::move(card.onFinished);
    card = Card{};
    if (done) done(watched);
}

void DrawnAdPresenter::Draw(AdKind kind) {
    Card& card = Slot(kind);
    const std::string layout(LayoutOf(kind));
    eng::Node* host = host_();
    std::optional<std::string> text = host ? UIModBase::GetTemplate(layout) : std::nullopt;
    if (!host || !text) {
        // Update retries an undrawn card on every call, so the flag limits the warning to one per
        // card.
        if (!card.reportedUnseen)
            eng::Log::Warning(std::string(kLog) + "the " + std::string(GameClient::AdKindName(kind)) +
                              " advert cannot be drawn (" + (host ? "no layout " + layout : "no scene yet") +
                              "); it runs out unseen");
        card.reportedUnseen = true;
        return;
    }
    SimulatedAdCard::Register();
    auto tmpl = eng::LayoutTemplate::Parse(*text, layout);
    eng::Node& view = tmpl->Instantiate(host->GetWorld(), host);
    EnsureOwnCanvas(view);
    SetSortingOf(view, 0, OrderOf(kind));
    card.view = view;
    if (auto* behaviour = view.GetBehaviour<SimulatedAdCard>()) {
        // A card outliving its presenter does nothing when its close button is clicked.
        behaviour->onClose = [presenter = eng::Handle<DrawnAdPresenter>(this), kind] {
            if (presenter) presenter->Close(kind);
        };
    }
}

void DrawnAdPresenter::Refresh(AdKind kind) {
    SimulatedAdCard* behaviour = CardBehaviour(kind);
    if (!behaviour) return;
    const Card& card = Slot(kind);
    // Leaves cards without a countdown alone and keeps the division below from dividing by zero.
    if (card.duration <= 0) return;
    const double left = RemainingSeconds(kind);
    // With 2 s left of 5, the progress passed is 1 - 2/5 = 0.6.
    behaviour->ShowTime(left, 1 - left / card.duration);
}

SimulatedAdCard* DrawnAdPresenter::CardBehaviour(AdKind kind) const {
    eng::Node* node = CardNode(kind);
    return node ? node->GetBehaviour<SimulatedAdCard>() : nullptr;
}

}  // namespace KaloUI
