// The meta-game modules' ways out to services that live elsewhere: analytics events and the "is a
// rewarded video ready" question of the advert module. The platform side sets them when it starts;
// until then an event is only written to the log, and the video question has no answer (callers then
// decide without it, never as if a video were there).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace GameClient {

class ProgressServices {
  public:
    // An analytics event: its id, its label text and its value.
    using EventReporter = std::function<void(std::string_view eventId, std::string_view label, int value)>;
    // Whether a rewarded video of that placement ("" = the default one) can be shown now.
    using VideoReadyQuery = std::function<bool(std::string_view placement)>;

    static void SetEventReporter(EventReporter reporter);
    static void SetVideoReadyQuery(VideoReadyQuery query);

    static void ReportEvent(std::string_view eventId, std::string_view label, int value);
    // Nothing when no advert module answers.
    static std::optional<bool> IsVideoReady(std::string_view placement = {});
};

}  // namespace GameClient
