// The shooter at the foot of the board: four launch points, one under each column, from which blocks
// are fired straight up. It is turned together with the board, so launch point k always sits under the
// drawn column k. A fired block is taken from the shot-block pool; with none to take, nothing is fired.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace GameClient {

class ShooterController : public eng::Behaviour {
  public:
    static inline ShooterController* instance = nullptr;

    eng::NodeRef parent;                  // container of launched blocks
    std::array<eng::NodeRef, 4> parents;  // launch points of columns 0..3
    std::string shootSoundName = "Shoot";
    std::shared_ptr<eng::Sound> shootAudioClip;
    std::string shootAudioPath;  // the clip's path, for the log and for tests

    void Shoot(int columnIndex);
    void ShootMulty(int index, int columnIndex);
    void SetAudioClip(std::string_view clipName);

  protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

  private:
    // A block from the pool under `parent` at the launch point plus `below` down; nullptr when none.
    class Item* Launch(int columnIndex, float below);
};

}  // namespace GameClient
