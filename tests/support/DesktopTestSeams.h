// Every seam the desktop plug-in requires, for tests that make one without the game around it: adverts
// on a HeadlessAdPresenter of `clock`, and a browser, quit path, leaderboard screen and saved-card note
// that count what reached them (a test that checks one of them gives its own).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "platform/native/desktop/HeadlessAdPresenter.h"

namespace testsupport {

struct DesktopSeamCounts {
    std::vector<std::string> opened;
    int quits = 0;
    int leaderboards = 0;
    int shared = 0;
};

inline GameClient::DesktopPluginSeams DesktopTestSeams(eng::Clock& clock = eng::Clock::Main(),
                                                       std::shared_ptr<DesktopSeamCounts> counts = nullptr) {
    if (!counts) counts = std::make_shared<DesktopSeamCounts>();
    GameClient::DesktopPluginSeams seams;
    seams.openBrowser = [counts](const std::string& url) {
        counts->opened.push_back(url);
        return true;
    };
    seams.quit = [counts] { ++counts->quits; };
    seams.showLeaderboard = [counts](const std::string&, const std::vector<GameClient::LeaderboardEntry>&) {
        ++counts->leaderboards;
    };
    seams.onShared = [counts](const std::filesystem::path&) { ++counts->shared; };
    seams.presenter = std::make_unique<GameClient::HeadlessAdPresenter>(clock);
    seams.clock = &clock;
    return seams;
}

}  // namespace testsupport
