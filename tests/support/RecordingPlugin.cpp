/*
 * Stands in for the native plug-in by logging calls and computing their results from fixed values
 * and scripts. Call() records first, then lets scripts override the fixed value, then fills in a
 * default. Asynchronous answers collect in a queue that Poll() empties into the installed
 * receiver. Without a receiver they are dropped.
 */
#include "support/RecordingPlugin.h"

namespace testsupport {

using GameClient::NativeArgs;
using GameClient::NativeReturn;
using GameClient::NativeValue;

std::string RecordedCall::Text(size_t i) const {
    // Reading past the arguments or with the wrong type gives a marker text instead of throwing,
    // so a test's comparison fails readably.
    const auto* text = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return text ? *text : "<not a string>";
}
int RecordedCall::Int(size_t i) const {
    // The type must match exactly: an int64_t argument read through Int() gives -999, not a
    // converted number.
    const auto* v = i < args.size() ? std::get_if<int32_t>(&args[i]) : nullptr;
    return v ? *v : -999;
}
int64_t RecordedCall::Long(size_t i) const {
    const auto* v = i < args.size() ? std::get_if<int64_t>(&args[i]) : nullptr;
    return v ? *v : -999;
}
bool RecordedCall::Bool(size_t i) const {
    const auto* v = i < args.size() ? std::get_if<bool>(&args[i]) : nullptr;
    // A missing or non-bool argument reads the same as a real false.
    return v && *v;
}

void RecordingPlugin::Returns(const std::string& method, NativeValue value) {
    returns_[method] = std::move(value);
}

void RecordingPlugin::AnswersCallback(const std::string& method, size_t idArg, std::string content) {
    On(method, [this, idArg, content](const RecordedCall& call) {
        QueueCallback(call.Int(idArg), content);
        // The empty value leaves the result to Returns() or to the default.
        return NativeValue{};
    });
}

void RecordingPlugin::On(const std::string& method, Script script) {
    // Scripts add up: a second one for the same method runs after the first and does not replace
    // it.
    scripts_[method].push_back(std::move(script));
}

void RecordingPlugin::QueueCallback(int id, std::string content) {
    queue_.push_back({false, id, {}, std::move(content)});
}

void RecordingPlugin::QueueEvent(std::string evt, std::string content) {
    queue_.push_back({true, 0, std::move(evt), std::move(content)});
}

void RecordingPlugin::Callback(int id, std::string_view content) {
    if (callbacks_) callbacks_->onCallback(id, content);
}

void RecordingPlugin::Event(std::string_view evt, std::string_view content) {
    if (callbacks_) callbacks_->onEvent(evt, content);
}

void RecordingPlugin::SetCallback(std::shared_ptr<GameClient::INativeCallbacks> callbacks) {
    callbacks_ = std::move(callbacks);
    // Logged among the ordinary calls, so a test can check what came before or after the
    // installation.
    calls_.push_back({"setCallback", {}, NativeReturn::Void});
}

NativeValue RecordingPlugin::Call(std::string_view method, NativeArgs args, NativeReturn returns) {
    calls_.push_back({std::string(method), std::move(args), returns});
    // A copy, because a script that triggers another Call() grows calls_ and could leave a
    // reference dangling.
    const RecordedCall call = calls_.back();
    NativeValue result;
    if (auto found = returns_.find(method); found != returns_.end()) result = found->second;
    if (auto found = scripts_.find(method); found != scripts_.end()) {
        for (const auto& script : found->second) {
            NativeValue value = script(call);
            // The last script with a value wins: if the first returns 1, the second 2 and the
            // third nothing, the result is 2.
            if (!std::holds_alternative<std::monostate>(value)) result = std::move(value);
        }
    }
    if (std::holds_alternative<std::monostate>(result)) {
        // Only Bool and String get a default; for other return kinds the value stays empty.
        if (returns == NativeReturn::Bool) result = false;
        if (returns == NativeReturn::String) result = std::string();
    }
    return result;
}

void RecordingPlugin::Poll() {
    std::deque<Answer> due;
    // Swapping first means that answers queued by a receiver during delivery wait for the next
    // Poll(), and the loop walks a list nobody changes.
    due.swap(queue_);
    for (const Answer& answer : due) {
        if (answer.isEvent) {
            Event(answer.evt, answer.content);
        } else {
            Callback(answer.id, answer.content);
        }
    }
}

std::vector<std::string> RecordingPlugin::Methods() const {
    std::vector<std::string> names;
    for (const auto& call : calls_) names.push_back(call.method);
    return names;
}

const RecordedCall* RecordingPlugin::Last(const std::string& method) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        // The pointer leads into calls_, so it holds only until the next recorded call or
        // ClearCalls().
        if (it->method == method) return &*it;
    }
    return nullptr;
}

size_t RecordingPlugin::Count(const std::string& method) const {
    size_t n = 0;
    for (const auto& call : calls_) n += call.method == method;
    return n;
}

}  // namespace testsupport
