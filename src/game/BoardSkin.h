// The picture and sound names the board takes from the selected skin at every run start: cell and
// explosion pictures, the shot block, the impact and trail textures, the background and the shot sound.
#pragma once

#include <string>

namespace GameClient {

struct BoardSkin {
    std::string BlockBgName = "Block_0";
    std::string ImageName = "Ball_0";
    std::string ExplodeName = "Explode_0";
    std::string TrailName = "Trail_0";
    std::string GameBgName = "GameBg_0";
    std::string SoundName = "Shoot_0";

    // The selected skin of the running client (CommonDefine::SelectedSkinID through the skin module);
    // the built-in names above when there is no client or no skin table.
    static BoardSkin Selected();
};

}  // namespace GameClient
