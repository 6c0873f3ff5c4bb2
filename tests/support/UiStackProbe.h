// Test helpers for the UI stack: a screen behaviour that writes every stack and pool message it gets into
// a journal as "<node>:<Message>", and a template factory that makes a plain node per template (named
// after the template's last path part) carrying such a probe, counting what it made.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "ui/UIBehaviour.h"
#include "ui/UIPool.h"

namespace testsupport {

using UiJournal = std::vector<std::string>;

class UiProbe : public KaloUI::UIBehaviour {
  public:
    explicit UiProbe(UiJournal& journal) : journal_(journal) {}
    void OnUISpawned() override { Note("Spawned"); }
    void OnUIDespawn() override { Note("Despawn"); }
    void OnUIShow(const KaloUI::UIArgs& args) override {
        Note("Show" + std::to_string(args.size()));
        if (onShow) onShow(args);
    }
    void OnUIShowArgs(const KaloUI::UIArgs& args) override {
        if (onShowArgs) onShowArgs(args);
    }
    void OnUIClose() override { Note("Close"); }
    void OnUIPause(bool cover) override { Note(cover ? "PauseCover" : "PauseOverlay"); }
    void OnUIResume(bool fromCover) override { Note(fromCover ? "ResumeCover" : "ResumeOverlay"); }

    std::function<void(const KaloUI::UIArgs&)> onShow;
    std::function<void(const KaloUI::UIArgs&)> onShowArgs;

  private:
    void Note(const std::string& what) { journal_.push_back(GetNode().Name() + ":" + what); }
    UiJournal& journal_;
};

struct ProbeFactory {
    explicit ProbeFactory(UiJournal& j) : journal(j) {}
    UiJournal& journal;
    std::map<std::string, int> made;
    // Called on every new object (to add more behaviours, say).
    std::function<void(eng::Node&)> onMake;
    // Templates that cannot be made.
    std::vector<std::string> broken;

    KaloUI::TemplateFactory Factory() {
        return [this](const std::string& name, eng::Node* parent) -> eng::Node* {
            for (const auto& b : broken)
                if (b == name) return nullptr;
            ++made[name];
            std::string leaf = name.substr(name.find_last_of('/') + 1);
            eng::Node& node = parent->GetWorld().CreateNode(leaf, parent);
            node.AddBehaviour<UiProbe>(journal);
            if (onMake) onMake(node);
            return &node;
        };
    }
};

}  // namespace testsupport
