// The desktop's leaderboard: a card over the current screen listing the best scores reported on this
// computer (the desktop plug-in keeps them), best first, with the date each was first reached; a note
// when there is none yet. Close or Back leaves it. Layout "UI/LeaderboardCard" over "UI/AlphaBlack".
//
// Layout settings of the "LeaderboardCard" component: rows (node whose children Row1..RowN each carry
// Rank, Score and Date labels), empty (the note), close (the close button; a MenuBackBtn there also
// takes the Back key).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "platform/native/desktop/LocalLeaderboard.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class LeaderboardCard : public KaloUI::SingleUiBehaviour<LeaderboardCard> {
  public:
    static constexpr const char* kType = "LeaderboardCard";
    static constexpr const char* kTemplate = "UI/LeaderboardCard";

    static KaloUI::UIGroupRef Show(const std::vector<LeaderboardEntry>& entries);
    // The local date of a Unix time as "YYYY-MM-DD" ("" for none).
    static std::string DateText(int64_t unixSeconds);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnCloseClick();

    size_t ShownRows() const { return shown_; }

  private:
    eng::NodeRef rows_, empty_;
    size_t shown_ = 0;
};

}  // namespace GameClient
