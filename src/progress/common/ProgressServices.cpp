/*
 * Keeps two replaceable callbacks in one process-wide state object; both calls work before either
 * is set, events becoming log lines and video questions getting no answer.
 */
#include "progress/common/ProgressServices.h"

#include <string>

#include "engine/log/Log.h"

namespace GameClient {
namespace {

struct Services {
    ProgressServices::EventReporter reporter;
    ProgressServices::VideoReadyQuery videoReady;
    bool toldNoVideoQuery = false;
};

Services& State() {
    // Created on first use, so a setter may run during another file's static initialisation.
    static Services services;
    return services;
}

}  // namespace

void ProgressServices::SetEventReporter(EventReporter reporter) { State().reporter = std::move(reporter); }

void ProgressServices::SetVideoReadyQuery(VideoReadyQuery query) {
    State().videoReady = std::move(query);
    // Re-arms the notice, so clearing the query with an empty function is logged once more at the
    // next question.
    State().toldNoVideoQuery = false;
}

void ProgressServices::ReportEvent(std::string_view eventId, std::string_view label, int value) {
    if (State().reporter) {
        State().reporter(eventId, label, value);
        return;
    }
    eng::Log::Info("[Analytics] (not connected) " + std::string(eventId) + " " + std::string(label) + " " +
                   std::to_string(value));
}

std::optional<bool> ProgressServices::IsVideoReady(std::string_view placement) {
    if (State().videoReady) return State().videoReady(placement);
    if (!State().toldNoVideoQuery) {
        State().toldNoVideoQuery = true;
        eng::Log::Info("[Ads] no advert module answers whether a video is ready");
    }
    return std::nullopt;
}

}  // namespace GameClient
