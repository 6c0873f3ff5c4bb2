// The floating hit counter: every cleared row shows "+n" where it went and extends the hit streak;
// the streak (and with it the score multiplier CommonDefine::ScoreTimes) ends when no row clears for
// 0.3 s plus the window (0.4 s plus HitExtraTime plus the combo gift's seconds), or at once on a miss.
// Multiplier by streak length: up to 30 → 1, 31 to 60 → 2, 61 to 100 → 3, above 100 → 4.
#pragma once

#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace GameClient {

class FloatTip : public eng::Behaviour {
  public:
    static inline FloatTip* instance = nullptr;

    int hitIndex = 0;
    float duraTime = 1;
    eng::NodeRef image;  // the timer bar; its vertical scale runs 0 → 1
    std::string text;    // "+" and hitIndex
    eng::Sequence seq;

    static int MultiplierFor(int hits);

    void Show(eng::Vec3 at);
    void BreakHit();
    // Reads the window's extra seconds again (run start): HitExtraTime lives in the encrypted store, too
    // slow to read per row, and a combo gift bought between runs counts from the next run.
    void ReloadExtraWindow();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ResetWidget();
    void UpdateMultiplier();
    void EndStreak();

    float extraWindow_ = 0;
};

}  // namespace GameClient
