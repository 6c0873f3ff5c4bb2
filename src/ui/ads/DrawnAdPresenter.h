// The adverts desktop players see, drawn by the game itself: a rewarded video is a full-screen card
// with a five-second countdown, a progress bar and a close button; an interstitial a shorter card of the
// same look; a banner a strip along the bottom edge that stays until taken down. Cards are made from the
// layouts "UI/SimulatedVideoAd", "UI/SimulatedInterstitialAd" and "UI/SimulatedBanner" on their own layer
// above the tip layer, count down on real time (the game's time scale is 0 while a full-screen card is
// up), take every touch over them, and close on Back as the close button does (the card takes the key
// from the UI's navigation while it is up, SimulatedAdCard).
//
// Timing is kept here, not in the scene: a card whose scene goes away (a scene load) is drawn again in the
// next scene, and a card that has no scene to be drawn in (no tip layer yet, a missing layout) still runs
// out after its duration, so callers always hear the end.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "ui/ads/AdPresenter.h"

namespace KaloUI {

class SimulatedAdCard;

class DrawnAdPresenter final : public GameClient::IAdPresenter, public eng::Tracked {
  public:
    using AdKind = GameClient::AdKind;
    // Where the cards go in the current scene; nullptr while there is none.
    using HostFinder = std::function<eng::Node*()>;

    // Sorting orders of the cards (layer 0): above the tip layer, below the screen's edge bars.
    static constexpr int kBannerOrder = 30500;
    static constexpr int kInterstitialOrder = 30510;
    static constexpr int kVideoOrder = 30520;

    static std::string_view LayoutOf(AdKind kind);

    // `host` defaults to the node that holds the tip layer (ModTip), so cards sit beside it.
    explicit DrawnAdPresenter(const eng::Clock& clock = eng::Clock::Main(), HostFinder host = {});
    ~DrawnAdPresenter() override;
    DrawnAdPresenter(const DrawnAdPresenter&) = delete;
    DrawnAdPresenter& operator=(const DrawnAdPresenter&) = delete;

    void Show(AdKind kind, double durationSeconds, Finished onFinished) override;
    void Close(AdKind kind) override;
    bool IsShowing(AdKind kind) const override;
    // Finishes cards whose time is up, refreshes the countdowns and draws again any card whose scene
    // went away.
    void Update() override;

    // Seconds of the countdown left (0 for a card without one or none shown).
    double RemainingSeconds(AdKind kind) const;
    // The card's root node in the scene, or nullptr while it is not drawn.
    eng::Node* CardNode(AdKind kind) const;

  private:
    struct Card {
        bool showing = false;
        double startedAt = 0;
        double duration = 0;
        Finished onFinished;
        eng::NodeRef view;
        bool reportedUnseen = false;
    };

    Card& Slot(AdKind kind) { return cards_[static_cast<size_t>(kind)]; }
    const Card& Slot(AdKind kind) const { return cards_[static_cast<size_t>(kind)]; }
    bool TimeUp(const Card& card) const;
    void Finish(AdKind kind, bool watched);
    void Draw(AdKind kind);
    void Refresh(AdKind kind);
    SimulatedAdCard* CardBehaviour(AdKind kind) const;

    const eng::Clock& clock_;
    HostFinder host_;
    std::array<Card, 3> cards_;
};

}  // namespace KaloUI
