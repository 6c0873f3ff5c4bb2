// What the board asks of the code around it: the energy bar and skills (energy and skill code), the
// revive and result screens, adverts, the finger guide and the pause command (game screen; Back reaches
// the game screen through the UI's navigation, not the board).
// Every hook is required: the game screen provides them all when it makes its board (the skill hooks
// through PlaySkills), and a test or benchmark that builds a bare board provides what its run needs.
// A hook the board calls while it is not provided throws ServiceNotProvided naming it
// ("BoardHooks::showResult"), so a missing wire fails where it is used instead of quietly doing nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/RequiredService.h"
#include "engine/math/Vec.h"

namespace GameClient {

class LineItem;

// One hook of the board: a named function, empty until provided (assigning an empty one withdraws it).
template <class Signature>
class BoardHook;

template <class R, class... Args>
class BoardHook<R(Args...)> {
  public:
    using Function = std::function<R(Args...)>;

    explicit BoardHook(const char* name) : name_(name) {}
    BoardHook(const BoardHook&) = delete;
    BoardHook& operator=(const BoardHook&) = delete;

    BoardHook& operator=(Function function) {
        function_ = std::move(function);
        return *this;
    }
    R operator()(Args... args) const {
        if (!function_) throw ServiceNotProvided(std::string("BoardHooks::") + name_);
        return function_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(function_); }
    const char* Name() const { return name_; }

  private:
    const char* name_;
    Function function_;
};

struct BoardHooks {
    // ---- energy bar ----
    BoardHook<bool()> isEnergyFull{"isEnergyFull"};
    BoardHook<void()> resetEnergy{"resetEnergy"};

    // ---- skills and debuffs ----
    // Run start, after the board is set up (the log line and the skill's duration).
    BoardHook<void()> selectedSkill{"selectedSkill"};
    // A miss while the energy bar is full: true when the selected skill took the shot (Explode, Auto,
    // SpeedLow), which then is not processed as a miss.
    BoardHook<bool(int lineIndex, int columnIndex)> missSkill{"missSkill"};
    // The last step of clearing a row: its debuff (Green, Orange, Blue).
    BoardHook<void(LineItem& row)> applyDebuff{"applyDebuff"};
    // The wave screen effect is switched off (game over, a debuff ending, leaving the board).
    BoardHook<void()> disableWave{"disableWave"};
    // Markers of the game screen.
    BoardHook<void()> hideSkillText{"hideSkillText"};
    BoardHook<void()> hideSpecialText{"hideSpecialText"};

    // ---- game screen ----
    BoardHook<void()> hideGuide{"hideGuide"};                 // the first touch of a run
    BoardHook<void(int extraLife)> openRevive{"openRevive"};  // first death of a run, after the shake
    BoardHook<void()> showResult{"showResult"};               // second death, after the shake
    BoardHook<void(std::string_view placement)> showInterstitial{"showInterstitial"};
    BoardHook<void()> onRevived{"onRevived"};  // revive restart: play handlers and coin balance
    BoardHook<void()> pause{"pause"};          // Space or P
    // Whether a touch at these window pixels is over an on-screen button.
    BoardHook<bool(eng::Vec2 window)> isTouchButton{"isTouchButton"};

    // The names of the hooks not provided now, in the order above.
    std::vector<std::string> Missing() const {
        std::vector<std::string> missing;
        auto check = [&missing](const auto& hook) {
            if (!hook) missing.emplace_back(hook.Name());
        };
        check(isEnergyFull), check(resetEnergy), check(selectedSkill), check(missSkill);
        check(applyDebuff), check(disableWave), check(hideSkillText), check(hideSpecialText);
        check(hideGuide), check(openRevive), check(showResult), check(showInterstitial);
        check(onRevived), check(pause), check(isTouchButton);
        return missing;
    }
};

}  // namespace GameClient
