// The board's own sprites in the "UI" atlas: the four patterned row-kind cells (light grey, tinted by the
// board in the kind's colour: "Board/Cell/Stripes", "Board/Cell/Dots", "Board/Cell/Waves",
// "Board/Cell/Chevrons"), the coin ("Coin"), the red line ("RedLine"), the hit counter's timer bar
// ("HitTimer"), the TV cursor ("Cursor"), the launch pads ("Board/Launcher"), the "Shoot" line
// ("Board/ShootLine"), the burst pieces ("Board/Flash", "Board/Spark"), and two pieces of the game screen
// that live on the board's page: the top bar's backdrop ("Board/HudShade") and the markers' badge
// ("Board/Badge").
#pragma once

#include "draw/AtlasPacker.h"

namespace gen {

void AddBoardSprites(AtlasPacker& ui);

// The pattern of a row kind at face coordinates uv (0..1 across and down): > 0 lighter, < 0 darker.
float StripesPattern(Vec uv);
float DotsPattern(Vec uv);
float WavesPattern(Vec uv);
float ChevronsPattern(Vec uv);

}  // namespace gen
