// The seam to the platform plug-in (on Android the Java object com.brenmor.NativePluginBase): a method
// called by its Java name with its arguments as data, and the two callbacks the plug-in makes back.
// NativeModule is the only caller. Back ends: the desktop plug-in (native/desktop), a recording fake in
// the tests, and later a JNI bridge that maps each argument to its Java type and each answer back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace GameClient {

// One argument as Java receives it: String, int, long or boolean.
using NativeArg = std::variant<std::string, int32_t, int64_t, bool>;
using NativeArgs = std::vector<NativeArg>;

// What the Java method returns: nothing, a boolean or a string.
enum class NativeReturn { Void, Bool, String };
using NativeValue = std::variant<std::monostate, bool, std::string>;

// The answer of a call that could not be made: nothing, false or "" by the Java return type.
inline NativeValue EmptyAnswer(NativeReturn returns) {
    switch (returns) {
        case NativeReturn::Bool:
            return false;
        case NativeReturn::String:
            return std::string();
        case NativeReturn::Void:
            break;
    }
    return std::monostate{};
}

// What the plug-in calls back (com.brenmor.NativeDelegate). `content` is meant to be the text of a JSON
// object. Both must be called on the game's main thread, never from inside INativePlugin::Call.
class INativeCallbacks {
  public:
    virtual ~INativeCallbacks() = default;
    virtual void onCallback(int id, std::string_view content) = 0;
    virtual void onEvent(std::string_view evt, std::string_view content) = 0;
};

class INativePlugin {
  public:
    virtual ~INativePlugin() = default;

    // Java "setCallback": from now on answers go to `callbacks` (the previous receiver is dropped).
    virtual void SetCallback(std::shared_ptr<INativeCallbacks> callbacks) = 0;
    // Calls the Java method `method` with `args` in order. `returns` names the Java return type; the
    // answer holds a value of that type (std::monostate for Void).
    virtual NativeValue Call(std::string_view method, NativeArgs args, NativeReturn returns) = 0;
    // Delivers the answers that are due (the frame loop calls it once per frame, also while the game is
    // paused). A JNI bridge drains here what Java posted from its own threads.
    virtual void Poll() {}
};

}  // namespace GameClient
