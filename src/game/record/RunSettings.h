// The settings that shape a run's board, by name: the skin, the skill in play and its level's numbers,
// every gift's value, the combo window, TV mode, the guided first run and the board's screen size. A
// record keeps them as text (floats to nine digits, so they read back exactly); a replay puts them back
// before the run is set up. Nothing about the player is among them: no name, account or device.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace GameClient {

struct RunRecord;
struct Skill;

struct RunShape {
    bool tvMode = false;
    bool lesson = false;
    int screenWidth = 0;
    int screenHeight = 0;
    const Skill* skill = nullptr;  // the selected skill's record, if any
};

// name=value of the settings now.
std::vector<std::pair<std::string, std::string>> CaptureRunSettings(const RunShape& shape);
// Puts the stored ones back (skin, skill, gifts, combo window); false with `why` when one does not
// read. The rest (TV mode, the lesson, the screen) the replay reads with RunShapeOf.
bool ApplyRunSettings(const RunRecord& record, std::string& why);
RunShape RunShapeOf(const RunRecord& record);

}  // namespace GameClient
