// Makes the skin board, the skills-and-gifts board, the unlock dialog and their cells known to the
// layout templates by type name ("SkinBoard", "SkinItem", "CenterOnChild" with centerSpeed,
// "SkillAndGiftBoard", "SkillItem", "GiftItem", "CommonUnlockDialog"). Each binds its nodes by name
// (see the screens' headers and their layouts). Calling it again is harmless.
#pragma once

namespace GameClient {

void RegisterCollectionScreens();

}  // namespace GameClient
