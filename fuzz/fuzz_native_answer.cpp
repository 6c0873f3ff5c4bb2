// Arbitrary answers and events from the platform plug-in, delivered through the bridge's receiver into
// the native module the way the frame loop delivers them: the start answer, one-shot callbacks that read
// the keys the game reads, event listeners, and the device description. Nothing may crash, and every
// handler must be given an object.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "platform/native/NativeModule.h"

using namespace GameClient;

namespace {

// Keeps the receiver the module installs; answers are whatever the fuzzer says.
class FuzzPlugin final : public INativePlugin {
  public:
    void SetCallback(std::shared_ptr<INativeCallbacks> callbacks) override {
        receiver = std::move(callbacks);
    }
    NativeValue Call(std::string_view, NativeArgs, NativeReturn returns) override {
        if (returns == NativeReturn::String) return nextText;
        if (returns == NativeReturn::Bool) return false;
        return {};
    }
    std::shared_ptr<INativeCallbacks> receiver;
    std::string nextText;
};

void RequireObject(const JObjectPtr& answer) {
    if (!answer || !answer->IsObject()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        eng::Log::SetEcho(false);
        Client::Create();  // the start answer's configuration goes to the current client
        return true;
    }();
    (void)once;

    auto owned = std::make_unique<FuzzPlugin>();
    FuzzPlugin* plugin = owned.get();
    NativeModule::SetPlugin(std::move(owned));

    FuzzedDataProvider input(data, size);
    bool started = false;
    {
        NativeModule module;
        module.Init([&] { started = true; });
        NativeListener listener([](const JObjectPtr& content) {
            RequireObject(content);
            (void)content["uid"]->OptString("");
        });
        module.RegisterEvent("User.Logout", listener);
        module.RegisterEvent("", listener);
        for (int i = 0; i < 4; ++i) {
            module.ShowVideoAds(
                "", [](const JObjectPtr& a) { RequireObject(a); },
                [](const JObjectPtr& a) {
                    RequireObject(a);
                    (void)a["Status"]->OptBool(false);
                });
        }
        while (input.remaining_bytes() > 0) {
            switch (input.ConsumeIntegralInRange<int>(0, 3)) {
                case 0:
                    plugin->receiver->onCallback(input.ConsumeIntegralInRange<int>(-2, 12),
                                                 input.ConsumeRandomLengthString(4096));
                    break;
                case 1: {
                    std::string evt =
                        input.ConsumeBool() ? "User.Logout" : input.ConsumeRandomLengthString(16);
                    plugin->receiver->onEvent(evt, input.ConsumeRandomLengthString(4096));
                    break;
                }
                case 2:
                    plugin->nextText = input.ConsumeRandomLengthString(4096);
                    RequireObject(module.GetDeviceInfo());
                    break;
                default:
                    module.OnEvent("User.Logout", input.ConsumeRandomLengthString(4096));
                    break;
            }
        }
        (void)started;
    }
    NativeModule::ResetShared();
    return 0;
}
