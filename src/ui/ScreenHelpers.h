// The small helpers shared by many screens: the floating tip (CommonTip, on the ModTip layer), the wait
// indicator that shows only for waits longer than a second (WaitTip), the full-screen fade from black
// (Black), the screen behaviours that fade in or replay their tweens when shown (UIFadeIn, TweenOnUIShow),
// and the sounds of buttons and of objects coming into view (AutoAudioBtn, PlaySfxOnEnable).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "client/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "ui/UIBehaviour.h"

namespace GameClient {

// The floating tip: Show(text) puts the text up, fades it in over 0.2 s, keeps it 1.2 s, fades it out over
// 0.6 s and then deactivates it (game time). Tips queue rather than print over each other: a tip asked
// for while another shows comes up when that one has faded out (the same text as the one showing or
// waiting last only restarts or keeps its turn; at most kMaxWaiting wait, the oldest waiting one gives
// way). The tip object is spawned from "UI/CommonTip" on the ModTip layer the first time; its text goes
// to the descendant named by LabelName.
class CommonTip : public GameClient::Singleton<CommonTip, eng::Behaviour> {
  public:
    static constexpr std::string_view kTemplate = "UI/CommonTip";
    static constexpr float kFadeIn = 0.2f, kStay = 1.2f, kFadeOut = 0.6f;
    static constexpr size_t kMaxWaiting = 3;

    static void Show(std::string_view text);

    // The label node (bound by the layout); without one, the descendant named LabelName.
    eng::NodeRef label;
    std::string LabelName = "Text";
    // The text showing now, and the one asked for last (showing or waiting).
    const std::string& CurrentText() const { return text_; }
    const std::string& LastText() const { return waiting_.empty() ? text_ : waiting_.back(); }

    size_t Waiting() const { return waiting_.size(); }

  private:
    void Enqueue(std::string_view text);
    void Play(std::string_view text);
    void PlayNext();
    bool Showing() const;
    eng::Sequence animation_;
    std::string text_;
    std::deque<std::string> waiting_;
};

// Black and WaitTip are inactive after they wake: when they wake on a node that a layout activates only
// afterwards, they deactivate again on that first activation.

// The wait indicator (inactive after it wakes): Show() activates it and, after 1 s of real time, fades it
// in over 0.1 s; Hide() deactivates it and stops both. Whenever it is deactivated its opacity goes back to 0.
class WaitTip : public GameClient::Singleton<WaitTip, eng::Behaviour> {
  public:
    static constexpr double kDelay = 1.0;
    static constexpr float kFade = 0.1f;

    static void Show();
    static void Hide();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::Routine AppearLater();
    bool hideOnEnable_ = false;
    eng::RoutineId routine_ = 0;
    eng::Tween fade_;
};

// The full-screen black layer (inactive after it wakes). FadeIn stops a running fade, shows the layer
// opaque, fades it to nothing over `duration`, then deactivates it and calls `onFadeIn`. Without a layer in
// the scene `onFadeIn` is called at once, so nobody waits for a fade that cannot happen.
class Black : public GameClient::Singleton<Black, eng::Behaviour> {
  public:
    static void FadeIn(float duration, std::function<void()> onFadeIn = {});

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Play(float duration, std::function<void()> onFadeIn);
    bool hideOnEnable_ = false;
    eng::Tween fade_;
};

// Fades the screen in from black when it is shown (unless onlyOnResume) and when a covering screen goes.
class UIFadeIn : public KaloUI::UIBehaviour {
  public:
    static constexpr float kDuration = 0.5f;
    bool onlyOnResume = false;

    void OnUIShow(const KaloUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;
};

// A tween described by layout data (a move, scale, fade or z rotation to a value), made when the object
// starts, kept after it completes so that it can be played again from its start.
class TweenAnimation : public eng::Behaviour {
  public:
    enum class Kind { Move, Scale, Fade, RotateZ };
    Kind kind = Kind::Scale;
    eng::Vec3 to{1, 1, 1};  // move and scale: the target; fade and rotation: to.x
    float duration = 0.3f;
    float delay = 0;
    eng::Ease ease = eng::Ease::OutQuad;
    int loops = 1;
    eng::LoopType loopType = eng::LoopType::Restart;
    bool realTime = false;
    bool autoPlay = true;

    // Back to the start values and forward again (made now if it does not exist yet).
    void Replay();
    const eng::Tween& Current() const { return tween_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Make();
    eng::Tween tween_;
};

// Replays every TweenAnimation of its object whenever the screen is shown.
class TweenOnUIShow : public KaloUI::UIBehaviour {
  public:
    void OnUIShow(const KaloUI::UIArgs& args) override;
};

// Plays AudioClipPath on the effects player on each click of the object's button, or of its switch
// (a press alone does nothing: the button reports clicks only, the switch its flips).
class AutoAudioBtn : public eng::Behaviour {
  public:
    std::string AudioClipPath = "Audio/btndown";
    // What a click does; the button calls it.
    void OnClick();

  protected:
    void Awake() override;
};

// Plays `clip` on the effects player whenever the object is activated.
class PlaySfxOnEnable : public eng::Behaviour {
  public:
    std::string clip;

  protected:
    void OnEnable() override;
};

}  // namespace GameClient
