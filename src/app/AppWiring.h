// Connects the services the screens and modules require (RequiredService) to the client's modules and
// the platform. Screens sit below the modules in the layer order, so the app (the top layer) is where a
// screen learns where its numbers come from and what its buttons start. WireGame is the whole start-up
// wiring, what main runs; the other functions are its parts.
#pragma once

#include <memory>

#include "platform/native/desktop/DesktopPlugin.h"

namespace eng {
class App;
class Audio;
class Screen;
class World;
}  // namespace eng
namespace KaloUI {
class DrawnAdPresenter;
}

namespace GameApp {

class GameHost;

// Everything the game needs before the first scene loads: the desktop plug-in (with its adverts drawn
// by the game, its share and leaderboard cards and its quit), and every service the screens and modules
// require. Returns the plug-in's advert cards (scripts close them), or null when the plug-in draws none.
KaloUI::DrawnAdPresenter* WireGame(eng::App& app, GameHost& host);

// What the desktop plug-in is given by the game: the browser, the quit path, `cards` to draw its adverts,
// the saved-card note, the leaderboard card and the frame loop's clock.
GameClient::DesktopPluginSeams DesktopSeams(eng::App& app, std::unique_ptr<GameClient::IAdPresenter> cards);
// Makes `plugin` the game's platform plug-in, with the engine's device id for a plug-in that has none
// (WireGame's first half, given the plug-in it picked).
void WirePlugin(std::unique_ptr<GameClient::INativePlugin> plugin);
// Every service the screens and modules require, whatever the plug-in (WireGame's second half).
void WireServices(eng::App& app, GameHost& host);

// The parts of WireServices.
// The screens' services and the game screens' layout types; `world` is the one the menus play their
// sound in.
void WireScreens(eng::World& world);
// The menu screens' buttons, adverts, sounds and services (called by WireScreens).
void WireMenus();
// What the modules ask of the platform: the plug-in's answers for analytics, the analytics events and
// video question of the meta-game, and the size of `screen` that adverts are measured in.
void WirePlatform(const eng::Screen& screen);
// What needs the running host: reloading the "Menu" scene, and the wave effect on the scene's renderer.
void WireHost(GameHost& host);
// Sharing: the game screen's share button opens the share card, the card reads the finished frame from
// `app`, and the saved-card note opens its folder where there is a file manager.
void WireShare(eng::App& app);
// The sound: the play session's players and the menu's music and effects switches on `audio`.
void WireAudio(eng::Audio& audio);

}  // namespace GameApp
