// The pool of screen objects that the UI stack is built on: objects are made from named templates
// through a factory, handed out by Spawn, and returned by Despawn to be handed out again for the same
// template (or destroyed). The objects' IUIPoolBehaviour behaviours hear OnUISpawned / OnUIDespawn.
// Returned objects wait inactive under the pool's own node. An object destroyed by other code while it
// waits in the pool is noticed through its handle and skipped with an error line.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace KaloUI {

// Makes a new object of the named template as a child of `parent`; nullptr when it cannot.
using TemplateFactory = std::function<eng::Node*(const std::string& templateName, eng::Node* parent)>;

// The objects of one template: handed out, and waiting to be handed out again.
class UIPoolObjList {
  public:
    explicit UIPoolObjList(std::string templateName) : TemplateName(std::move(templateName)) {}
    const std::string TemplateName;
    std::vector<eng::NodeRef> _spawned;
    std::vector<eng::NodeRef> _despawned;
};

class UIPool : public eng::Behaviour {
  public:
    static constexpr std::string_view kDestroyedInstanceError =
        "生成物体:{0}时出错，回收池中的一个实例为空，你是否手动的销毁了该物体";

    void SetFactory(TemplateFactory factory) { factory_ = std::move(factory); }

    // A waiting object of the template, else a new one made under the pool's node; it is activated and
    // told OnUISpawned. nullptr (logged) when the template cannot be made.
    eng::Node* Spawn(const std::string& templateName);
    // Returns an object this pool handed out; anything else is ignored. With `destroy` the object is
    // destroyed, otherwise it is deactivated and waits under the pool's node.
    void Despawn(eng::Node* object, bool destroy);
    // Forgets every object; with `destroy` they are destroyed too.
    void Clean(bool destroy);

    // The list of a template, or nullptr before its first Spawn.
    const UIPoolObjList* ListOf(std::string_view templateName) const;
    // Whether `object` is handed out by this pool right now.
    bool IsSpawned(const eng::Node* object) const;

  protected:
    // Makes a new object; the default asks the factory.
    virtual eng::Node* MakeObject(const std::string& templateName);

  private:
    struct Record {
        eng::NodeRef object;
        UIPoolObjList* list = nullptr;
    };
    UIPoolObjList& ListFor(const std::string& templateName);
    // The record of a live object, or nullptr (a record of a dead object is dropped).
    Record* FindRecord(const eng::Node* object);

    TemplateFactory factory_;
    std::map<std::string, std::unique_ptr<UIPoolObjList>, std::less<>> _templateToList;
    std::map<const eng::Node*, Record> _insToList;
};

}  // namespace KaloUI
