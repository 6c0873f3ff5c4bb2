/*
 * Shows a list of scores as an overlay card. Show passes the entries as a screen argument, and
 * OnUIShowArgs reads them back and fills the row nodes that Bind took from the layout. The layout
 * fixes how many rows exist: surplus rows are hidden and surplus entries are not shown.
 */
#include "platform/share/LeaderboardCard.h"

#include <ctime>

#include "engine/log/Log.h"
#include "platform/share/ShareBoard.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"
#include "ui/menu/MenuBackBtn.h"

namespace GameClient {

KaloUI::UIGroupRef LeaderboardCard::Show(const std::vector<LeaderboardEntry>& entries) {
    RegisterShareScreens();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("LeaderboardCard: no menu stack");
        return nullptr;
    }
    return menu->Overlay({ShareBoard::kBackdrop, kTemplate}, {entries});
}

std::string LeaderboardCard::DateText(int64_t unixSeconds) {
    // Zero or a negative time means no date, so the label is left blank instead of showing a day
    // around 1970.
    if (unixSeconds <= 0) return {};
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (!localtime_r(&t, &parts)) return {};
    // A date such as 2024-05-01 takes 10 characters and the terminator, which fits in 16.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

void LeaderboardCard::Bind(const eng::ComponentData& data) {
    rows_ = data.FindNode("rows");
    empty_ = data.FindNode("empty");
    if (eng::Node* close = data.FindNode("close")) {
        MenuBackBtn::BindClose(*close, eng::Weak(this, &LeaderboardCard::OnCloseClick));
    }
}

void LeaderboardCard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    std::vector<LeaderboardEntry> entries;
    // The cast matches only this exact vector type; another type or no argument leaves the list
    // empty and brings up the note.
    if (!args.empty())
        if (const auto* given = std::any_cast<std::vector<LeaderboardEntry>>(&args.front())) entries = *given;
    shown_ = 0;
    if (eng::Node* rows = rows_.Get()) {
        for (size_t i = 0; i < rows->ChildCount(); ++i) {
            eng::Node& row = *rows->Child(i);
            // With 10 rows and 3 entries, rows 0 to 2 show ranks 1 to 3, the other 7 are switched
            // off, and shown_ ends at 3. The rank is just the position, so the entries must arrive
            // sorted.
            const bool used = i < entries.size();
            row.SetActive(used);
            if (!used) continue;
            if (eng::Node* rank = row.Find("Rank")) KaloUI::SetText(*rank, std::to_string(i + 1));
            if (eng::Node* value = row.Find("Score"))
                KaloUI::SetText(*value, std::to_string(entries[i].score));
            if (eng::Node* date = row.Find("Date")) KaloUI::SetText(*date, DateText(entries[i].time));
            ++shown_;
        }
    }
    if (eng::Node* note = empty_.Get()) note->SetActive(entries.empty());
}

void LeaderboardCard::OnCloseClick() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
