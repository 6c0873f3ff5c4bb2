#include "platform/native/desktop/HeadlessAdPresenter.h"

namespace GameClient {

namespace {
// Frame steps such as 0.1 s do not add up exactly; a card of 5 s ends on the fiftieth such frame.
constexpr double kTimeSlack = 1e-9;
}  // namespace

void HeadlessAdPresenter::Show(AdKind kind, double durationSeconds, Finished onFinished) {
    if (Slot(kind).showing) Finish(kind, false);
    Card& card = Slot(kind);
    card.showing = true;
    card.startedAt = clock_.RealTime();
    card.duration = durationSeconds > 0 ? durationSeconds : 0;
    card.onFinished = std::move(onFinished);
}

void HeadlessAdPresenter::Close(AdKind kind) {
    const Card& card = Slot(kind);
    if (!card.showing) return;
    bool watched = card.duration <= 0 || clock_.RealTime() - card.startedAt + kTimeSlack >= card.duration;
    Finish(kind, watched);
}

bool HeadlessAdPresenter::IsShowing(AdKind kind) const {
    return Slot(kind).showing;
}

void HeadlessAdPresenter::Update() {
    for (AdKind kind : {AdKind::RewardedVideo, AdKind::Interstitial, AdKind::Banner}) {
        const Card& card = Slot(kind);
        if (card.showing && card.duration > 0 &&
            clock_.RealTime() - card.startedAt + kTimeSlack >= card.duration) {
            Finish(kind, true);
        }
    }
}

double HeadlessAdPresenter::RemainingSeconds(AdKind kind) const {
    const Card& card = Slot(kind);
    if (!card.showing || card.duration <= 0) return 0;
    double left = card.duration - (clock_.RealTime() - card.startedAt);
    return left > 0 ? left : 0;
}

void HeadlessAdPresenter::Finish(AdKind kind, bool watched) {
    // The slot is free before the callback runs, so the callback may show the next card.
    Card& card = Slot(kind);
    Finished done = std::move(card.onFinished);
    card = Card{};
    if (done) done(watched);
}

}  // namespace GameClient
