// Makes the daily screens and the main menu's parts known to the layout templates by type name:
//   DailySignDialog, SignItem, LuckyTurnDialog, TurnItem, LuckyTurnUpgradeDialog, CommonRedPoint,
//   RandomTipText, BottomItem, MenuBackBtn (each binds its nodes by name; see its header for settings).
// ("MainBoard" itself is registered with the UI stack's behaviours.) Registering again is harmless.
#pragma once

namespace GameClient {

void RegisterDailyScreens();
// Registers them unless that has been done: the screens' Show functions call it, so the main menu and
// its dialogs work even where nobody registered them at start-up.
void EnsureDailyScreensRegistered();

}  // namespace GameClient
