/*
 * Checks the account layouts twice, first as text and then as live objects. The first pass parses
 * each layout and looks up every text key it names in the two text tables of each language. The
 * second registers the behaviours, instantiates the layouts in a world and turns each captured log
 * line into a failure. Both passes walk the same list of names, so a layout added there gets both
 * checks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/LayoutTemplate.h"
#include "platform/login/AccountScreens.h"
#include "ui/UIRegistry.h"

namespace {

const char* const kLayouts[] = {"UI/RVPass", "UI/QRCodeDialog", "UI/AlphaBg", "UI/ExchangeCodeBoard"};

std::string ReadResource(const std::string& relative) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AccountLayoutTest, LayoutsParseCleanlyAndEveryTextKeyHasTextInEveryLanguage) {
    namespace Json = KaloPlugin::Data::Json;
    // The first group captures the value alone: from "key": "abc" it takes abc.
    static const std::regex keyItem(R"re("key"\s*:\s*"([^"]+)")re");
    for (const char* lang : {"zh", "zht", "en"}) {
        auto script = Json::JObject::Parse(ReadResource(std::string(lang) + "/ScriptText.json"));
        auto prefab = Json::JObject::Parse(ReadResource(std::string(lang) + "/UIPrefabText.json"));
        for (const char* name : kLayouts) {
            const std::string text = ReadResource(std::string(name) + ".json");
            auto layout = eng::LayoutTemplate::Parse(text, name);
            ASSERT_TRUE(layout->Ok()) << name << ": " << layout->Error();
            // The message is evaluated only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(layout->Warnings().empty()) << name << ": " << layout->Warnings().front();
            for (auto it = std::sregex_iterator(text.begin(), text.end(), keyItem);
                 it != std::sregex_iterator(); ++it) {
                const std::string key = (*it)[1].str();
                const bool found = script->Contains(key) || prefab->Contains(key);
                EXPECT_TRUE(found) << name << " " << lang << " " << key;
            }
        }
    }
}

TEST(AccountLayoutTest, EveryBehaviourFieldAndButtonTheLayoutsNameIsThere) {
    // Both registrations come before Instantiate, which needs them to resolve the behaviour names
    // in the layouts.
    KaloUI::RegisterUIBehaviours();
    GameClient::RegisterAccountScreens();
    eng::Clock clock;
    eng::World world(clock);
    eng::LogCapture log;
    for (const char* name : kLayouts)
        eng::LayoutTemplate::Parse(ReadResource(std::string(name) + ".json"), name)
            ->Instantiate(world, nullptr);
    for (const auto& line : log.Lines()) ADD_FAILURE() << line;
}

}  // namespace
