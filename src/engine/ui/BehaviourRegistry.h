// Behaviours that layout templates name by type, besides the built-in widgets: the game registers its
// screen behaviours here at start-up ("MainBoard", "MenuBackBtn", ...). When a template is instantiated,
// every node and built-in widget is made first, then these behaviours in tree order, and only then are
// they bound (Bind), so a behaviour can find any widget or registered behaviour of its template by path.
// The instance's root is activated last, so OnEnable comes after binding.
//
//   struct MainBoard : eng::Behaviour {
//       eng::UIText* coinText = nullptr;
//       void Bind(const eng::ComponentData& data) { coinText = data.Find<eng::UIText>("coinText"); }
//   };
//   eng::BehaviourRegistry::Register<MainBoard>("MainBoard");
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"

namespace eng {

class BehaviourRegistry {
  public:
    // Attaches the behaviour to `node` and returns it (nullptr when it cannot; that is logged).
    using Factory = std::function<Behaviour*(Node& node, const ComponentData& data)>;
    // Called once the whole instance exists.
    using Binder = std::function<void(Behaviour& behaviour, const ComponentData& data)>;

    // Registers (or replaces) a type. Built-in widget names ("Image", "Text", ...) cannot be taken:
    // refused with a log line, returns false.
    static bool Register(std::string_view type, Factory factory, Binder bind = {});
    // T default-constructed by node.AddBehaviour<T>(); T::Bind(const ComponentData&) is the binder
    // when T has one.
    template <class T>
    static bool Register(std::string_view type) {
        Binder bind;
        if constexpr (requires(T & t, const ComponentData& d) { t.Bind(d); })
            bind = [](Behaviour& b, const ComponentData& d) { static_cast<T&>(b).Bind(d); };
        return Register(
            type, [](Node& node, const ComponentData&) -> Behaviour* { return &node.AddBehaviour<T>(); },
            std::move(bind));
    }
    static bool Unregister(std::string_view type);
    static bool Has(std::string_view type);
    static bool IsBuiltIn(std::string_view type);

    struct Entry {
        Factory factory;
        Binder bind;
    };
    // The registered entry, or nullptr.
    static const Entry* Find(std::string_view type);
};

}  // namespace eng
