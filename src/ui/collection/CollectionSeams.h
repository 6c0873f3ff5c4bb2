// What the skin, skill-and-gift and unlock screens need from screens and services that live elsewhere:
// the shop dialog, the banner advert and the shooter's sound, provided by the app.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "client/RequiredService.h"
#include "ui/UIStack.h"

namespace GameClient {

struct CollectionSeams {
    // The shop dialog, on its coin page (true) or diamond page; `onClose` runs when the shop closes.
    static inline RequiredService<void(bool isCoin, std::function<void()> onClose)> showShop{
        "CollectionSeams::showShop"};
    static inline RequiredService<void()> showBanner{"CollectionSeams::showBanner"};
    static inline RequiredService<void()> hideBanner{"CollectionSeams::hideBanner"};
    // The shot sound of the selected skin ("Audio/<name>" is the clip).
    static inline RequiredService<void(const std::string& soundName)> setShootSound{
        "CollectionSeams::setShootSound"};
};

// Whether the screen on that node belongs to the topmost group of the menu stack.
bool IsTopScreen(const eng::Node& screen);
// True once per frame and key, for the screen on that node, when the key ("Left", "Right" ...; the UI's
// navigation takes Back, OK and the arrows it moves the focus with before any screen sees them)
// went down this frame and the screen is the topmost one; so one press acts on one screen, even when
// the screen it closes uncovers another in the same frame.
bool TakeKeyPress(const eng::Node& screen, std::string_view key);

}  // namespace GameClient
