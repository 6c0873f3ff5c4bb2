// The advert presenter of headless runs and tests: nothing is drawn; a timed card finishes as watched
// once its duration has passed on the clock's real time (which runs on while the game's time scale is 0).
// Limitations: no pixels, no input of its own; a close button exists only as Close().
#pragma once

#include <array>

#include "engine/time/Clock.h"
#include "ui/ads/AdPresenter.h"

namespace GameClient {

class HeadlessAdPresenter final : public IAdPresenter {
  public:
    explicit HeadlessAdPresenter(const eng::Clock& clock = eng::Clock::Main()) : clock_(clock) {}

    void Show(AdKind kind, double durationSeconds, Finished onFinished) override;
    void Close(AdKind kind) override;
    bool IsShowing(AdKind kind) const override;
    void Update() override;

    // Seconds of the countdown left (0 for a card without one or none shown).
    double RemainingSeconds(AdKind kind) const;

  private:
    struct Card {
        bool showing = false;
        double startedAt = 0;
        double duration = 0;
        Finished onFinished;
    };
    void Finish(AdKind kind, bool watched);
    Card& Slot(AdKind kind) { return cards_[static_cast<size_t>(kind)]; }
    const Card& Slot(AdKind kind) const { return cards_[static_cast<size_t>(kind)]; }

    const eng::Clock& clock_;
    std::array<Card, 3> cards_;
};

}  // namespace GameClient
