// The platform plug-in fake of the tests: every call is recorded in order (the receiver installation as
// "setCallback"), methods answer from a script, and answers reach the game only from Poll(), as from a
// real plug-in. Answers and events can also be queued or delivered by hand.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/INativePlugin.h"

namespace testsupport {

struct RecordedCall {
    std::string method;
    GameClient::NativeArgs args;
    GameClient::NativeReturn returns = GameClient::NativeReturn::Void;

    std::string Text(size_t i) const;
    int Int(size_t i) const;
    int64_t Long(size_t i) const;
    bool Bool(size_t i) const;
};

class RecordingPlugin final : public GameClient::INativePlugin {
  public:
    using Script = std::function<GameClient::NativeValue(const RecordedCall&)>;

    // What `method` returns (the type's default otherwise: false, "").
    void Returns(const std::string& method, GameClient::NativeValue value);
    // Each call of `method` answers the callback id in argument `idArg` with `content` at the next Poll.
    void AnswersCallback(const std::string& method, size_t idArg, std::string content);
    // Runs `script` on each call of `method`; its value is returned unless it is std::monostate.
    void On(const std::string& method, Script script);

    void QueueCallback(int id, std::string content);
    void QueueEvent(std::string evt, std::string content);
    // Straight to the receiver, now.
    void Callback(int id, std::string_view content);
    void Event(std::string_view evt, std::string_view content);

    void SetCallback(std::shared_ptr<GameClient::INativeCallbacks> callbacks) override;
    GameClient::NativeValue Call(std::string_view method, GameClient::NativeArgs args,
                                 GameClient::NativeReturn returns) override;
    void Poll() override;

    const std::vector<RecordedCall>& Calls() const { return calls_; }
    std::vector<std::string> Methods() const;
    // The last call of `method`, or null.
    const RecordedCall* Last(const std::string& method) const;
    size_t Count(const std::string& method) const;
    void ClearCalls() { calls_.clear(); }
    bool HasReceiver() const { return callbacks_ != nullptr; }

  private:
    struct Answer {
        bool isEvent;
        int id;
        std::string evt;
        std::string content;
    };
    std::shared_ptr<GameClient::INativeCallbacks> callbacks_;
    std::vector<RecordedCall> calls_;
    std::map<std::string, GameClient::NativeValue, std::less<>> returns_;
    std::map<std::string, std::vector<Script>, std::less<>> scripts_;
    std::deque<Answer> queue_;
};

}  // namespace testsupport
