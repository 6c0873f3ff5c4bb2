#include "platform/native/NativeDelegate.h"

#include "engine/log/Log.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JToken;

int NativeDelegate::WrapCallback(NativeCallback cb) {
    if (!cb) return kNoCallback;
    ++cbID_;
    cbList_[cbID_] = std::move(cb);
    return cbID_;
}

void NativeDelegate::RegisterEvent(const std::string& evt, const NativeListener& cb) {
    evtList_[evt].Append(cb);
}

void NativeDelegate::RemoveEvent(const std::string& evt, const NativeListener& cb) {
    auto found = evtList_.find(evt);
    if (found != evtList_.end()) found->second.RemoveLast(cb);
}

void NativeDelegate::OnCallback(int id, std::string_view content) {
    auto found = cbList_.find(id);
    if (found == cbList_.end()) {
        eng::Log::Warning("[Native] callback " + std::to_string(id) + " is not pending; answer ignored");
        return;
    }
    // Forgotten before it runs, so a second answer to the same id (even from inside the callback) is
    // ignored.
    NativeCallback cb = std::move(found->second);
    cbList_.erase(found);
    cb(ParseContent(content, "callback " + std::to_string(id)));
}

void NativeDelegate::OnEvent(std::string_view evt, std::string_view content) {
    auto found = evtList_.find(evt);
    if (found == evtList_.end()) return;
    // The chain is a value: listeners added or removed while it runs take effect for the next event.
    const auto chain = found->second;
    if (chain.Empty()) return;
    chain.Raise(ParseContent(content, "event " + std::string(evt)));
}

JObjectPtr NativeDelegate::ParseContent(std::string_view content, std::string_view what) {
    if (auto parsed = JToken::OptParse(content, nullptr)) {
        if (JObjectPtr object = parsed->GetObject()) return object;
    }
    eng::Log::Warning("[Native] " + std::string(what) + ": answer is not a JSON object (" +
                      std::to_string(content.size()) + " bytes); handled as an empty object");
    return JObject::New();
}

size_t NativeDelegate::ListenerCount(const std::string& evt) const {
    auto found = evtList_.find(evt);
    return found == evtList_.end() ? 0 : found->second.Size();
}

}  // namespace GameClient
