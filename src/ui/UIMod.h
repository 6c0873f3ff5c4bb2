// A UI module: a UI stack that works by template name. Templates are layout files loaded through the
// localized loader (the current language's folder first, then the plain path), parsed once per name and
// instantiated for every new object. UIMod<T> adds the module's static Ins (ModMenu, ModTip).
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/Singleton.h"
#include "ui/UIStack.h"

namespace KaloUI {

class UIModBase : public UIStack {
  public:
    // The template's layout text, or nothing (logged) when neither path holds it.
    static std::optional<std::string> GetTemplate(const std::string& name);

    // An object of the template, taken from the pool and not put on the stack.
    eng::Node* Spawn(const std::string& name) { return UIPool::Spawn(name); }
    UIGroupRef Cover(std::initializer_list<std::string> names, UIArgs args = {}) {
        return UIStack::Cover(std::vector<std::string>(names), std::move(args));
    }
    UIGroupRef Cover(const std::vector<std::string>& names, UIArgs args = {}) {
        return UIStack::Cover(names, std::move(args));
    }
    UIGroupRef Overlay(std::initializer_list<std::string> names, UIArgs args = {}) {
        return UIStack::Overlay(std::vector<std::string>(names), std::move(args));
    }
    UIGroupRef Overlay(const std::vector<std::string>& names, UIArgs args = {}) {
        return UIStack::Overlay(names, std::move(args));
    }

    // The factory every new module starts with (tests replace it to build plain nodes).
    static void SetDefaultFactory(TemplateFactory factory);
    static TemplateFactory DefaultFactory();

  protected:
    void Awake() override;
};

template <class T>
class UIMod : public GameClient::Singleton<T, UIModBase> {
  protected:
    void OnDestroy() override {
        this->TearDown();
        GameClient::Singleton<T, UIModBase>::OnDestroy();
    }
};

}  // namespace KaloUI
