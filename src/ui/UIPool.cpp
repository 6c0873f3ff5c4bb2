/*
 * Hands out template objects and takes them back for reuse. Each template name has a list of
 * spawned and despawned objects, and _insToList leads from an object's address back to its list.
 * Spawn takes a waiting object or has the factory make one, records it, activates it and tells its
 * behaviours; Despawn reverses this. Objects are held by weak references, so one destroyed
 * elsewhere is noticed when it is next looked up.
 */
#include "ui/UIPool.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "localization/CompositeFormat.h"
#include "ui/UIBehaviour.h"
#include "ui/UIComponents.h"

namespace KaloUI {

namespace {

bool Alive(const eng::NodeRef& ref) {
    return ref && !ref->IsDestroying();
}

void Tell(eng::Node& object, bool spawned) {
    auto receivers = CollectReceivers<IUIPoolBehaviour>(object);
    if (spawned)
        Deliver(receivers, "OnUISpawned", [](IUIPoolBehaviour& b) { b.OnUISpawned(); });
    else
        Deliver(receivers, "OnUIDespawn", [](IUIPoolBehaviour& b) { b.OnUIDespawn(); });
}

}  // namespace

UIPoolObjList& UIPool::ListFor(const std::string& templateName) {
    auto found = _templateToList.find(templateName);
    if (found == _templateToList.end())
        found = _templateToList.emplace(templateName, std::make_unique<UIPoolObjList>(templateName)).first;
    return *found->second;
}

const UIPoolObjList* UIPool::ListOf(std::string_view templateName) const {
    auto found = _templateToList.find(templateName);
    return found == _templateToList.end() ? nullptr : found->second.get();
}

UIPool::Record* UIPool::FindRecord(const eng::Node* object) {
    auto found = _insToList.find(object);
    if (found == _insToList.end()) return nullptr;
    // The address may belong to a newer node once the recorded one was freed.
    if (found->second.object.Get() != object) {
        _insToList.erase(found);
        return nullptr;
    }
    return &found->second;
}

// Comparing the stored reference as well as the address rules out a new node that reuses a freed
// one's address.
bool UIPool::IsSpawned(const eng::Node* object) const {
    auto found = _insToList.find(object);
    return object && found != _insToList.end() && found->second.object.Get() == object;
}

eng::Node* UIPool::MakeObject(const std::string& templateName) {
    if (!factory_) {
        eng::Log::Error("UIPool: no template factory for " + templateName);
        return nullptr;
    }
    return factory_(templateName, &GetNode());
}

eng::Node* UIPool::Spawn(const std::string& templateName) {
    UIPoolObjList& list = ListFor(templateName);
    eng::Node* object = nullptr;
    while (!object && !list._despawned.empty()) {
        // The object returned first is reused first: after A and then B come back, the next Spawn
        // gives A. Destroyed entries are logged and dropped until a live one turns up or the list
        // is empty.
        eng::NodeRef next = list._despawned.front();
        list._despawned.erase(list._despawned.begin());
        if (Alive(next)) {
            object = next.Get();
        } else {
            const std::string name[] = {templateName};
            eng::Log::Error(KaloPlugin::Localization::FormatComposite(kDestroyedInstanceError, name));
        }
    }
    if (!object) {
        // An exception from the factory is logged and ends as a null result, the same as a factory
        // that returns nothing.
        try {
            object = MakeObject(templateName);
        } catch (const std::exception& e) {
            eng::Log::Exception("UIPool: making " + templateName, e);
            object = nullptr;
        }
        if (!object) {
            eng::Log::Error("UIPool: template " + templateName + " could not be made");
            return nullptr;
        }
    }
    list._spawned.push_back(object);
    // Recording comes before Tell, so an OnUISpawned handler already sees the object as spawned
    // and can despawn it.
    _insToList[object] = Record{object, &list};
    object->SetActive(true);
    Tell(*object, true);
    return object;
}

void UIPool::Despawn(eng::Node* object, bool destroy) {
    Record* record = FindRecord(object);
    if (!record) return;
    UIPoolObjList& list = *record->list;
    // References whose node has died are swept out in the same pass.
    std::erase_if(list._spawned, [&](const eng::NodeRef& r) { return r.Get() == object || !r; });
    if (!destroy) list._despawned.push_back(object);
    // This invalidates `record`, which is why the list was taken from it earlier. With the record
    // gone, a Despawn of the same object from an OnUIDespawn handler does nothing.
    _insToList.erase(object);
    Tell(*object, false);
    if (destroy) {
        object->Destroy();
    } else {
        object->SetActive(false);
        // Moving the object under the pool's node keeps it from being destroyed along with the
        // parent it was used under.
        object->SetParent(&GetNode(), false);
    }
}

// Handlers get no OnUIDespawn here. With destroy false the objects stay in the scene but are
// forgotten, so a later Despawn of one is ignored.
void UIPool::Clean(bool destroy) {
    if (destroy) {
        for (auto& [name, list] : _templateToList) {
            for (auto& ref : list->_spawned)
                if (ref) ref->Destroy();
            for (auto& ref : list->_despawned)
                if (ref) ref->Destroy();
        }
    }
    _templateToList.clear();
    // The records point into the lists just freed, so both maps must be emptied together.
    _insToList.clear();
}

}  // namespace KaloUI
