// Connects the seams of the screens and the menu's start-up to the client's modules and platform
// services. Screens sit below the modules in the layer order, so the app (the top layer) is where a
// screen learns where its numbers come from and what its buttons start.
#pragma once

namespace eng {
class App;
class Audio;
}
namespace GameClient {
struct DesktopPluginSeams;
}

namespace GameApp {

class GameHost;

// The screens' seams and the game screens' layout types (before the first scene loads).
void WireScreens();
// The menu screens' buttons, adverts, sounds and services (called by WireScreens).
void WireMenus();
// What needs the running host: reloading the "Menu" scene, and the wave effect on the scene's renderer.
void WireHost(GameHost& host);
// Sharing and the leaderboard: the game screen's share button opens the share card, the card reads the
// finished frame from `app`, and the desktop plug-in shows its saved-card note and leaderboard card.
void WireShare(eng::App& app, GameClient::DesktopPluginSeams& seams);
// The sound: the play session's players and the menu's music and effects switches on `audio`.
void WireAudio(eng::Audio& audio);

}  // namespace GameApp
