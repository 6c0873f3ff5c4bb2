// Button and enable sounds through the world's audio service, on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/fs/Paths.h"
#include "engine/ui/UISelectable.h"
#include "support/EngineTestSupport.h"
#include "support/SceneFixture.h"
#include "ui/ScreenHelpers.h"

namespace {

class UISoundTest : public testsupport::SceneFixture {
  protected:
    UISoundTest() : savedAssets(eng::Paths::AssetDirs()) {
        // Set before eng::Audio is constructed, because SDL reads the driver name when audio
        // starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::Paths::SetAssetDirs({temp.Path()});
        // One-second clips keep sounding through a test's few calls, so the playing count equals
        // the number of sounds started.
        testsupport::WriteWav(temp / "Audio/btndown.wav", 1.0);
        testsupport::WriteWav(temp / "Audio/Pop.wav", 1.0);
        audio = std::make_unique<eng::Audio>();
        world.SetService<eng::Audio>(audio.get());
    }
    ~UISoundTest() override {
        // The world outlives the audio member, so it must let go of the pointer before that member
        // is destroyed.
        world.SetService<eng::Audio>(nullptr);
        eng::Paths::SetAssetDirs(savedAssets);
    }
    int Playing() const { return audio->Effects().PlayingCount(); }

    testsupport::TempDir temp;
    std::vector<std::filesystem::path> savedAssets;
    std::unique_ptr<eng::Audio> audio;
};

TEST_F(UISoundTest, AButtonClickPlaysTheClickSoundAndAPressAloneDoesNot) {
    // Without an open device the playing counts below would prove nothing, so the test stops here.
    ASSERT_TRUE(audio->DeviceOpen());
    eng::Node& node = world.CreateNode("Button");
    auto& button = node.AddBehaviour<eng::UIButton>();
    node.AddBehaviour<GameClient::AutoAudioBtn>();
    eng::PointerEvent press{};
    button.OnPointerDown(press);
    EXPECT_EQ(Playing(), 0);
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(Playing(), 1);
}

TEST_F(UISoundTest, ASwitchClicksWhenTappedButNotWhenSetFromTheSettings) {
    ASSERT_TRUE(audio->DeviceOpen());
    eng::Node& node = world.CreateNode("Switch");
    auto& toggle = node.AddBehaviour<eng::UIToggle>();
    node.AddBehaviour<GameClient::AutoAudioBtn>();
    // A change made from code leaves the count at 0; Submit below goes the way of a user's tap.
    toggle.SetIsOn(true, true);
    EXPECT_EQ(Playing(), 0);
    ASSERT_TRUE(toggle.Submit());  // as a tap or the OK key does
    EXPECT_EQ(Playing(), 1);
}

TEST_F(UISoundTest, AnObjectPlaysItsClipEveryTimeItIsActivated) {
    ASSERT_TRUE(audio->DeviceOpen());
    eng::Node& node = world.CreateNode("Reward");
    node.SetActive(false);
    // The clip is named without its .wav ending, and is set while the node is inactive, ahead of
    // the first activation.
    node.AddBehaviour<GameClient::PlaySfxOnEnable>().clip = "Audio/Pop";
    EXPECT_EQ(Playing(), 0);
    node.SetActive(true);
    node.SetActive(false);
    node.SetActive(true);
    // Deactivating the node does not cut off the first sound, so both activations are counted.
    EXPECT_EQ(Playing(), 2);
}

}  // namespace
