// Test helper for the scene: a behaviour that writes every life-cycle call it receives into a shared
// journal as "<node>.<tag>:<Call>", and can run a hook during Update (to destroy or create things mid-frame).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace testsupport {

using Journal = std::vector<std::string>;

class Recorder : public eng::Behaviour {
  public:
    Recorder(Journal& journal, std::string tag = "R") : journal_(journal), tag_(std::move(tag)) {}
    std::function<void(Recorder&)> onUpdate;
    int updates = 0;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* call) { journal_.push_back(GetNode().Name() + "." + tag_ + ":" + call); }
    Journal& journal_;
    std::string tag_;
};

}  // namespace testsupport
