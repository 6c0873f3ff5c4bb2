/*
 * Shows the day's runs on a card over the current menu. Show registers the component types, then
 * passes the Play callback through the overlay's arguments to OnUIShowArgs, which keeps it and
 * fills the labels from the today's board module. The rows come from the layout and are switched
 * on or off, not created. Play and Close both leave through OnCloseClick, and only Play runs the
 * callback.
 */
#include "ui/today/TodayBoardCard.h"

#include <ctime>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/ui/BehaviourRegistry.h"
#include "localization/LocalizedUtil.h"
#include "progress/today/TodayBoardModule.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/menu/MenuBackBtn.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

void RegisterTodayScreens() {
    // The close button is bound through MenuBackBtn, so its registration is ensured along with the
    // card's own.
    EnsureDailyScreensRegistered();  // MenuBackBtn
    if (!eng::BehaviourRegistry::Has(TodayBoardCard::kType))
        eng::BehaviourRegistry::Register<TodayBoardCard>(TodayBoardCard::kType);
}

KaloUI::UIGroupRef TodayBoardCard::Show(std::function<void()> onPlay) {
    // Done before the overlay is requested, because the layout refers to the card by its type
    // name.
    RegisterTodayScreens();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("TodayBoardCard: no menu stack");
        return nullptr;
    }
    return menu->Overlay({kBackdrop, kTemplate}, {std::move(onPlay)});
}

std::string TodayBoardCard::TimeText(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    // A time that cannot be converted gives an empty string, which leaves the row's time label
    // blank.
    if (!localtime_r(&t, &parts)) return {};
    char text[16];
    // "%H:%M" needs five characters and the terminator, so 16 bytes are ample.
    std::strftime(text, sizeof text, "%H:%M", &parts);
    return text;
}

void TodayBoardCard::Bind(const eng::ComponentData& data) {
    date_ = data.FindNode("date");
    best_ = data.FindNode("best");
    earlier_ = data.FindNode("earlier");
    rows_ = data.FindNode("rows");
    empty_ = data.FindNode("empty");
    play_ = data.FindNode("play");
    eng::Handle<TodayBoardCard> self = this;
    if (eng::Node* play = play_.Get())
        KaloUI::AddClickListener(*play, [self] {
            if (self) self->OnPlayClick();
        });
    if (eng::Node* close = data.FindNode("close"))
        MenuBackBtn::BindClose(*close, [self] {
            if (self) self->OnCloseClick();
        });
}

void TodayBoardCard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    // Dropped first, so a showing without a callback does not keep the previous one.
    onPlay_ = nullptr;
    if (!args.empty())
        if (const auto* given = std::any_cast<std::function<void()>>(&args.front())) onPlay_ = *given;
    Client* client = Client::Ins();
    TodayBoardModule* today = client ? client->TodayBoard : nullptr;
    if (!today) {
        eng::Log::Error("TodayBoardCard: no today's board module");
        return;
    }
    const std::vector<TodayRun>& runs = today->Runs();
    if (eng::Node* label = date_.Get()) KaloUI::SetText(*label, today->Day().Text());
    if (eng::Node* label = best_.Get()) {
        label->SetActive(!runs.empty());
        KaloUI::SetText(*label, LocalizedUtil::T("U_TODAYBEST") + std::to_string(today->Best()));
    }
    if (eng::Node* label = earlier_.Get()) {
        const std::optional<EarlierBoard>& earlier = today->Earlier();
        // The label is hidden when no earlier day is known, and the optional is read only after
        // the check below.
        label->SetActive(earlier.has_value());
        if (earlier)
            KaloUI::SetText(*label,
                            LocalizedUtil::T("U_TODAYBOARD_EARLIER", earlier->day.Text(), earlier->best));
    }
    shown_ = 0;
    if (eng::Node* rows = rows_.Get()) {
        // The number of rows in the layout limits what is shown. With 10 rows and 3 runs, rows 0
        // to 2 get ranks 1 to 3, the other seven are hidden and shown_ ends at 3; runs beyond the
        // last row are left out.
        for (size_t i = 0; i < rows->ChildCount(); ++i) {
            eng::Node& row = *rows->Child(i);
            const bool used = i < runs.size();
            row.SetActive(used);
            if (!used) continue;
            // The rank is just the position in Runs(), so the order of that list decides the
            // ranking.
            if (eng::Node* rank = row.Find("Rank")) KaloUI::SetText(*rank, std::to_string(i + 1));
            if (eng::Node* value = row.Find("Score")) KaloUI::SetText(*value, std::to_string(runs[i].score));
            if (eng::Node* time = row.Find("Time")) KaloUI::SetText(*time, TimeText(runs[i].time));
            ++shown_;
        }
    }
    if (eng::Node* note = empty_.Get()) note->SetActive(runs.empty());
    // Logs the number of runs in the module, which can be larger than the number of rows shown.
    eng::Log::Info("[TodayBoard] the card shows " + today->Day().Text() + ": " + std::to_string(runs.size()) +
                   " runs, best " + std::to_string(today->Best()));
}

void TodayBoardCard::OnPlayClick() {
    // Taken out before closing, because the card may be gone once Back has run. It also means a
    // repeated click finds no callback to run.
    std::function<void()> play = std::move(onPlay_);
    OnCloseClick();
    if (play) play();
}

void TodayBoardCard::OnCloseClick() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
