// Holder of the plug-in's callbacks and event listeners. A callback is wrapped into an id that travels
// to the plug-in; the first answer to that id runs it and forgets it. Event listeners stay until removed.
// Answers whose content is not the text of a JSON object reach the handlers as an empty object, so a
// handler that waits for an answer (start-up waits for "init") is never left without one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "client/Listener.h"
#include "data/json/Json.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObjectPtr;

using NativeCallback = std::function<void(const JObjectPtr&)>;
using NativeListener = Listener<const JObjectPtr&>;

class NativeDelegate {
  public:
    static constexpr int kNoCallback = -1;

    // The id under which `cb` waits for its answer; kNoCallback (and no id used up) for an empty `cb`.
    int WrapCallback(NativeCallback cb);
    void RegisterEvent(const std::string& evt, const NativeListener& cb);
    // Removes `cb` from the listeners of `evt`; the entry itself stays, possibly empty.
    void RemoveEvent(const std::string& evt, const NativeListener& cb);

    // An answer from the plug-in. Ids that are not pending (never issued, already answered, -1) are
    // ignored with a log line.
    void OnCallback(int id, std::string_view content);
    // An event from the plug-in: every listener of `evt`, in the order they were registered.
    void OnEvent(std::string_view evt, std::string_view content);

    // The content as the handlers see it: the parsed object, or a new empty object.
    static JObjectPtr ParseContent(std::string_view content, std::string_view what);

    int LastCallbackId() const { return cbID_; }
    size_t PendingCallbackCount() const { return cbList_.size(); }
    size_t ListenerCount(const std::string& evt) const;

  private:
    std::map<std::string, ListenerChain<const JObjectPtr&>, std::less<>> evtList_;
    std::map<int, NativeCallback> cbList_;
    int cbID_ = 0;
};

}  // namespace GameClient
