/*
 * Fills a BoardSkin by value, starting from the built-in names; each early return hands those back
 * untouched, while an empty name in a found skin replaces its default instead of falling back.
 */
#include "game/BoardSkin.h"

#include "client/Client.h"
#include "progress/skin/SkinModule.h"

namespace GameClient {

BoardSkin BoardSkin::Selected() {
    BoardSkin names;
    const Client* client = Client::Ins();
    if (!client || !client->Skin) return names;
    const Skin* skin = client->Skin->GetSelectedSkin();
    if (!skin) return names;
    names.BlockBgName = skin->BlockBgName;
    names.ImageName = skin->ImageName;
    names.ExplodeName = skin->ExplodeName;
    names.TrailName = skin->TrailName;
    names.GameBgName = skin->GameBgName;
    names.SoundName = skin->SoundName;
    return names;
}

}  // namespace GameClient
