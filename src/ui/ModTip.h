// The second UI module: the layer above every screen that carries the floating tip.
#pragma once

#include "ui/UIMod.h"

namespace KaloUI {

class ModTip : public UIMod<ModTip> {};

}  // namespace KaloUI
