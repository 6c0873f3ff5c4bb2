// Today's board, reached from the main menu: the day's date, today's best and this device's ten best
// runs of today's board (score and the time each ended), a note while there is none, the best of the
// last earlier day played, and a Play button that starts a run on today's board. Close or Back leaves
// it. Layout "UI/TodayBoardCard" over "UI/AlphaBlack"; the remote's focus starts on Play.
//
// Layout settings of the "TodayBoardCard" component: date, best, earlier (labels), rows (node whose
// children Row1..RowN each carry Rank, Score and Time labels), empty (the note), play and close (buttons;
// a MenuBackBtn on close also takes the Back key).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/UINavigation.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class TodayBoardCard : public KaloUI::SingleUiBehaviour<TodayBoardCard>, public eng::IFocusArea {
  public:
    static constexpr const char* kType = "TodayBoardCard";
    static constexpr const char* kTemplate = "UI/TodayBoardCard";
    static constexpr const char* kBackdrop = "UI/AlphaBlack";

    // `onPlay` runs after the card has closed, when the player pressed Play.
    static KaloUI::UIGroupRef Show(std::function<void()> onPlay);
    // The local time of day of a Unix time as "HH:MM".
    static std::string TimeText(int64_t unixSeconds);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnPlayClick();
    void OnCloseClick();

    std::vector<eng::Node*> FocusRoots() override { return {&GetNode()}; }
    eng::Node* DefaultFocus() override { return play_.Get(); }

    size_t ShownRows() const { return shown_; }

  private:
    eng::NodeRef date_, best_, earlier_, rows_, empty_, play_;
    std::function<void()> onPlay_;
    size_t shown_ = 0;
};

// Makes the card known to layouts (again is harmless); Show calls it.
void RegisterTodayScreens();

}  // namespace GameClient
