#include "ui/WidgetGlue.h"

namespace KaloUI {

void StretchOverParent(eng::Node&) {}
void EnsureOwnCanvas(eng::Node&) {}
bool SetText(eng::Node&, std::string_view) { return false; }
std::string GetText(const eng::Node&) { return {}; }
bool AddClickListener(eng::Node&, std::function<void()>) { return false; }
bool SetRectSize(eng::Node&, eng::Vec2) { return false; }
eng::Vec2 RectSize(const eng::Node&) { return {}; }

}  // namespace KaloUI
