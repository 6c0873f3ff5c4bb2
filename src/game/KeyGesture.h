// Keyboard and TV-remote play. Keys 1-4 and D F J K are the four screen quarters from the left: they fire
// the column drawn there (so mirrored input applies to them as to touches); with Shift the same key is a
// tap and slide in one press: one block and then the rest of what the column needs. Space or P asks the
// game screen to pause (Back goes to the game screen itself). In TV mode a column cursor moves with Left and
// Right, OK (Enter) fires under it, and Down fires the rest of the need measured at the last OK, once.
// The first firing key of a run starts it, as the first touch does; while the Auto skill fires, keys fire
// nothing (pause still works).
#pragma once

#include <SDL_keycode.h>

#include <array>

#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace GameClient {

class KeyGesture : public eng::Behaviour {
  public:
    explicit KeyGesture(bool tvMode = false, eng::Input& input = eng::Input::Main())
        : tvMode(tvMode), input_(input) {}

    bool tvMode;
    int cursorQuarter = 0;  // TV cursor, in screen quarters from the left
    eng::NodeRef cursor;    // the cursor's marker, moved over the quarter

    // The board column drawn in screen quarter `quarter` (0 = left).
    static int ColumnOfQuarter(int quarter);

  protected:
    void Start() override { PlaceCursor(); }
    void Update() override;

  private:
    // One block into the column under `quarter`; remembers its need for a later slide.
    void Tap(int quarter);
    // Tap, then at once the rest of the need measured at the tap.
    void TapAndSlide(int quarter);
    void SlideRest();
    void PlaceCursor();

    eng::Input& input_;
    int pendingColumn_ = -1;
    int pendingNeed_ = 0;
    static constexpr std::array<SDL_Keycode, 4> kDigitKeys = {SDLK_1, SDLK_2, SDLK_3, SDLK_4};
    static constexpr std::array<SDL_Keycode, 4> kLetterKeys = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
};

}  // namespace GameClient
