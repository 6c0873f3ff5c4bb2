/*
 * Checks the collection screens' layout files from the test assets in two ways. The first test
 * parses each layout and looks up every text key it names in the text tables of all three
 * languages; the second builds the layouts in a bare world and reads the log for behaviours that
 * could not be made. Both work on the real files, so adding a text or behaviour to a layout
 * without its counterpart fails here.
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
#include "ui/UIRegistry.h"
#include "ui/collection/RegisterCollection.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so the callers' parsing
// has to catch it.
std::string ReadResource(const std::string& relative) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CollectionLayoutTest, LayoutsParseCleanlyAndEveryTextKeyHasTextInEveryLanguage) {
    namespace Json = KaloPlugin::Data::Json;
    static const std::regex keyItem(R"re("key"\s*:\s*"([^"]+)")re");
    for (const char* name : {"UI/CommonUnlockDialog", "UI/SkillAndGiftBoard", "UI/SkinBoard"}) {
        const std::string text = ReadResource(std::string(name) + ".json");
        auto layout = eng::LayoutTemplate::Parse(text, name);
        EXPECT_TRUE(layout->Ok()) << name << ": " << layout->Error();
        EXPECT_TRUE(layout->Warnings().empty()) << name << ": " << layout->Warnings().front();
        // The iterator refers into text and does not copy it, so text must stay alive and
        // unchanged for the whole loop. Group 1 is the key without its quotes.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), keyItem); it != std::sregex_iterator();
             ++it)
            for (const char* lang : {"zh", "zht", "en"}) {
                auto script = Json::JObject::Parse(ReadResource(std::string(lang) + "/ScriptText.json"));
                auto prefab = Json::JObject::Parse(ReadResource(std::string(lang) + "/UIPrefabText.json"));
                // A key may live in either table, but it must be found separately for each
                // language.
                EXPECT_TRUE(script->Contains((*it)[1].str()) || prefab->Contains((*it)[1].str()))
                    << name << " " << lang << " " << (*it)[1];
            }
    }
    for (const char* lang : {"zh", "zht", "en"})
        EXPECT_TRUE(Json::JObject::Parse(ReadResource(std::string(lang) + "/UIPrefabText.json"))
                        ->Contains("GiftItem_Level"))
            << lang;
}

TEST(CollectionLayoutTest, EveryBehaviourTheLayoutsNameIsRegistered) {
    // Both registrations have to run before Instantiate, which looks up the behaviour types by
    // name.
    KaloUI::RegisterUIBehaviours();
    GameClient::RegisterCollectionScreens();
    eng::Clock clock;
    eng::World world(clock);
    // Capturing starts before the layouts are built, because an unknown type shows up only as a
    // log line.
    eng::LogCapture log;
    for (const char* name : {"UI/CommonUnlockDialog", "UI/SkillAndGiftBoard", "UI/SkinBoard"})
        eng::LayoutTemplate::Parse(ReadResource(std::string(name) + ".json"), name)
            ->Instantiate(world, nullptr);
    EXPECT_FALSE(log.Contains("unknown component type")) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_FALSE(log.Contains("was not made"));
}

}  // namespace
