/*
 * Keeps one process-wide table from type name to the factory and binder that layout templates use
 * for components that are not built in. Register fills it and Find hands out a pointer into it; no
 * lock guards it, so calls must not overlap across threads.
 */
#include "engine/ui/BehaviourRegistry.h"

#include <algorithm>
#include <map>

#include "engine/log/Log.h"

namespace eng {
namespace {

std::map<std::string, BehaviourRegistry::Entry, std::less<>>& Entries() {
    static std::map<std::string, BehaviourRegistry::Entry, std::less<>> entries;
    return entries;
}

// Has to hold the same names as the BuiltIns table in LayoutTemplate.cpp.
constexpr std::string_view kBuiltIn[] = {"Image",      "Text",       "Button",      "Toggle",   "InputField",
                                         "ScrollRect", "GridLayout", "CanvasGroup", "RectMask", "Canvas"};

}  // namespace

bool BehaviourRegistry::IsBuiltIn(std::string_view type) {
    return std::find(std::begin(kBuiltIn), std::end(kBuiltIn), type) != std::end(kBuiltIn);
}

bool BehaviourRegistry::Register(std::string_view type, Factory factory, Binder bind) {
    if (type.empty() || IsBuiltIn(type) || !factory) {
        Log::Error("BehaviourRegistry: cannot register \"" + std::string(type) + "\"" +
                   (IsBuiltIn(type) ? " (a built-in widget type)" : ""));
        return false;
    }
    // Replacing assigns into the existing map node, so a pointer obtained earlier from Find stays
    // valid and sees the new functions.
    Entries()[std::string(type)] = {std::move(factory), std::move(bind)};
    return true;
}

bool BehaviourRegistry::Unregister(std::string_view type) {
    auto it = Entries().find(type);
    if (it == Entries().end()) return false;
    Entries().erase(it);
    return true;
}

bool BehaviourRegistry::Has(std::string_view type) {
    return Entries().find(type) != Entries().end();
}

const BehaviourRegistry::Entry* BehaviourRegistry::Find(std::string_view type) {
    auto it = Entries().find(type);
    return it == Entries().end() ? nullptr : &it->second;
}

}  // namespace eng
