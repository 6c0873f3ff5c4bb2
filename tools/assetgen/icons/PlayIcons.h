// Icons of the skills ("Skill/0/Icon" .. "Skill/7/Icon") and gifts ("Gift/0/Icon" .. "Gift/12/Icon") in
// the "UI" atlas: a glyph for what each does on a round badge (skills on cool badges, gifts on warm).
#pragma once

#include "draw/AtlasPacker.h"

namespace gen {

void AddPlayIcons(AtlasPacker& ui);

}  // namespace gen
