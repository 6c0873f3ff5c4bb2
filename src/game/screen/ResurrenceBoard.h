// The revive dialog after the first death of a run: a free revive (a gift's free revive, or the first
// paid revive of the day, which costs nothing), a revive for coins (each further one that day costs
// surviveGold more), a revive for watching a rewarded video, or cancel, which shows the result. Laid
// over the game screen with the dimming backdrop "UI/AlphaBlack"; the banner advert shows while it is up.
// Back cancels, as the cancel button does.
#pragma once

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINavigation.h"
#include "game/screen/SessionRules.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class ResurrenceBoard : public KaloUI::SingleUiBehaviour<ResurrenceBoard>, public eng::IBackHandler {
  public:
    static constexpr const char* kTemplate = "UI/ResurrenceBoard";
    static constexpr const char* kBackdrop = "UI/AlphaBlack";

    static inline KaloUI::UIGroupRef uiGroup;
    static KaloUI::UIGroupRef Show(int extraLife);

    int surviveGold = 40;

    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnVideoClick();
    void OnGoldClick();
    void OnCancelClick();
    bool OnBackPressed() override {
        OnCancelClick();
        return true;
    }

    // The coin button's offer as shown now.
    RevivePrice Price() const;
    bool IsVideoPlaying() const { return videoPlaying_; }

  protected:
    void Awake() override;

  private:
    void Close();
    void Revive();
    void WithClockStopped(bool stopped);

    eng::NodeRef content_, consumText_;
    eng::Tween popIn_;
    bool videoPlaying_ = false;
    bool closed_ = false;
};

}  // namespace GameClient
