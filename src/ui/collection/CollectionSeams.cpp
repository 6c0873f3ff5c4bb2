/*
 * Passes the collection screens' requests on to services the app plugs in, and decides which
 * screen may act on a key press. A shop or banner request without its service is logged and
 * otherwise ignored, so the screens can call without checking. TakeKeyPress combines the key
 * state, the menu stack and a record of the last press taken for each key.
 */
#include "ui/collection/CollectionSeams.h"

#include <algorithm>
#include <map>

#include "engine/log/Log.h"
#include "engine/ui/UISystem.h"
#include "ui/ModMenu.h"

namespace GameClient {

namespace {

void NotWired(const char* what) {
    eng::Log::Info(std::string("[Collection] ") + what + " is not wired yet");
}

bool IsInside(const eng::Node& node, const eng::Node* root) {
    for (const eng::Node* n = &node; n; n = n->Parent())
        if (n == root) return true;
    return false;
}

}  // namespace

void CollectionSeams::ShowShop(bool isCoin, std::function<void()> onClose) {
    // Without a shop, onClose is dropped and never runs, so callers must not rely on it for
    // essential work.
    if (showShop)
        showShop(isCoin, std::move(onClose));
    else
        NotWired(isCoin ? "the shop (coins)" : "the shop (diamonds)");
}

void CollectionSeams::ShowBanner() {
    if (showBanner)
        showBanner();
    else
        NotWired("the banner advert");
}

void CollectionSeams::HideBanner() {
    if (hideBanner)
        hideBanner();
    else
        NotWired("hiding the banner advert");
}

void CollectionSeams::SetShootSound(const std::string& soundName) {
    if (setShootSound) setShootSound(soundName);
    // Without a shooter there is nothing to tell: the board reads the selected skin at every run start.
}

void CollectionSeams::Reset() {
    showShop = {};
    showBanner = {};
    hideBanner = {};
    setShootSound = {};
}

bool IsTopScreen(const eng::Node& screen) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    KaloUI::UIPage* page = menu ? menu->TopPage() : nullptr;
    if (!page || page->Groups.empty()) return false;
    // The last group on the page is the topmost one. The screen counts if its node is the instance
    // of one of that group's items or lies anywhere below it.
    const KaloUI::UIGroup& top = *page->Groups.back();
    return std::any_of(top.Items.begin(), top.Items.end(), [&](const KaloUI::UIItem& item) {
        return item.Instance && IsInside(screen, item.Instance.Get());
    });
}

bool TakeKeyPress(const eng::Node& screen, std::string_view key) {
    eng::UISystem* ui = eng::UISystem::Of(screen.GetWorld());
    const eng::Input& input = ui ? ui->GetInput() : eng::Input::Main();
    // A screen that isn't on top leaves before anything is recorded, so asking doesn't use up the
    // press for the screen that is.
    if (!input.KeyDown(key) || !IsTopScreen(screen)) return false;
    // The screen that closes makes the next one the top within the same frame: it must not act too.
    struct Taken {
        // Starts at a value no real frame reaches, so a press in frame 0 is not mistaken for one
        // already taken.
        uint64_t frame = UINT64_MAX;
        const eng::Clock* clock = nullptr;
    };
    static std::map<std::string, Taken, std::less<>> taken;
    Taken& last = taken[std::string(key)];
    const eng::Clock& clock = screen.GetWorld().GetClock();
    // If one screen takes "Left" in frame 120 and closes, the screen beneath asking in frame 120
    // is refused, while a press in frame 121 passes. The clock is compared too, because another
    // world's frame count may happen to match.
    if (last.frame == clock.FrameCount() && last.clock == &clock) return false;
    last = {clock.FrameCount(), &clock};
    return true;
}

}  // namespace GameClient
