// The players over SDL_mixer with SDL's dummy audio driver (it mixes for real, into nothing), and the
// silent path when no device can be opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "support/EngineTestSupport.h"

namespace {

// Points the asset search at a temporary folder with one playable and one broken file. The list of
// asset folders is global, so SetUp saves the old one and TearDown puts it back, which GoogleTest
// does even after a failed ASSERT.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedAssets_ = eng::Paths::AssetDirs();
        eng::Paths::SetAssetDirs({temp_.Path()});
        testsupport::WriteWav(temp_ / "Audio/Beep.wav", 2.0);
        testsupport::WriteText(temp_ / "Audio/Broken.wav", "not a wave file");
    }
    void TearDown() override { eng::Paths::SetAssetDirs(savedAssets_); }

    testsupport::TempDir temp_;
    std::vector<std::filesystem::path> savedAssets_;
};

TEST_F(AudioTest, DummyDevicePlaysEffectsAndLoopsMusic) {
    // SDL reads this variable when the audio device is opened, so it has to be set before Audio is
    // constructed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Audio audio;
    ASSERT_TRUE(audio.DeviceOpen());
    auto beep = audio.LoadSound("Audio/Beep");  // the extension is found by itself
    ASSERT_TRUE(beep);
    EXPECT_EQ(audio.LoadSound("Audio/Beep"), beep) << "sounds are cached by path";

    EXPECT_TRUE(audio.Effects().PlayOneShot(beep.get()));
    EXPECT_TRUE(audio.Effects().PlayOneShot(beep.get(), 0.5f));
    EXPECT_EQ(audio.Effects().PlayingCount(), 2);
    EXPECT_EQ(audio.Voice().PlayingCount(), 0) << "voice has its own channels";
    // With the two sounds above this makes 22 requests for 12 channels. The extra ones take over
    // channels already in use instead of being refused.
    for (int i = 0; i < 20; ++i) audio.Effects().PlayOneShot(beep.get());
    EXPECT_EQ(audio.Effects().PlayingCount(), 12) << "a full group reuses its oldest channel";

    // Volumes are clamped to the range 0 to 1, so 3 becomes 1 and -1 becomes 0.
    audio.Effects().SetVolume(3.f);
    EXPECT_FLOAT_EQ(audio.Effects().Volume(), 1.f);
    audio.Effects().SetVolume(-1.f);
    EXPECT_FLOAT_EQ(audio.Effects().Volume(), 0.f);
    audio.Effects().SetMute(true);
    EXPECT_TRUE(audio.Effects().Muted());
    audio.Effects().StopAll();
    EXPECT_EQ(audio.Effects().PlayingCount(), 0);

    auto track = audio.LoadMusic("Audio/Beep.wav");
    ASSERT_TRUE(track);
    EXPECT_TRUE(audio.MusicTrack().PlayLoop(track));
    EXPECT_TRUE(audio.MusicTrack().IsPlaying());
    audio.MusicTrack().SetMute(true);
    EXPECT_TRUE(audio.MusicTrack().IsPlaying()) << "muting keeps the track going";
    audio.MusicTrack().Stop();
    EXPECT_FALSE(audio.MusicTrack().IsPlaying());
}

TEST_F(AudioTest, MissingAndBrokenFilesAreLoggedOnceAndPlayNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Audio audio;
    // Three failed loads give two lines: one for the missing file, whose second request stays
    // quiet, and one for the broken file.
    eng::LogCapture log;
    EXPECT_FALSE(audio.LoadSound("Audio/Nope"));
    EXPECT_FALSE(audio.LoadSound("Audio/Nope"));
    EXPECT_FALSE(audio.LoadSound("Audio/Broken"));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"Audio/Nope\" (not found)"));
    // Failed loads give null, so the players must accept null and just return false.
    EXPECT_FALSE(audio.Effects().PlayOneShot(nullptr));
    EXPECT_FALSE(audio.MusicTrack().PlayLoop(nullptr));
}

TEST_F(AudioTest, DeferredDeviceOpensWithTheFirstSoundAndKeepsEarlierSettings) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::LogCapture log;
    // The second argument turns sound on and the third puts off opening the device until it is
    // needed.
    eng::Audio audio(256, true, true);
    EXPECT_FALSE(audio.DeviceOpen());
    // These settings are made while there is no device. They must be remembered and still hold
    // after the device opens below.
    audio.Effects().SetMute(true);
    audio.Voice().SetVolume(0.25f);
    EXPECT_FALSE(audio.Effects().PlayOneShot(nullptr));
    EXPECT_FALSE(audio.DeviceOpen()) << "only loading a sound opens the device";
    EXPECT_FALSE(log.Contains("audio:"));

    // Loading the first sound opens the device as a side effect, and only then does the driver
    // line appear in the log.
    auto beep = audio.LoadSound("Audio/Beep");
    ASSERT_TRUE(beep);
    EXPECT_TRUE(audio.DeviceOpen());
    EXPECT_TRUE(audio.Effects().Muted());
    EXPECT_FLOAT_EQ(audio.Voice().Volume(), 0.25f);
    EXPECT_TRUE(audio.Voice().PlayOneShot(beep.get()));
    EXPECT_EQ(audio.Voice().PlayingCount(), 1);
    EXPECT_TRUE(log.Contains("audio: dummy driver"));

    eng::Audio off(256, false, true);
    EXPECT_FALSE(off.LoadSound("Audio/Beep"));
    EXPECT_FALSE(off.DeviceOpen()) << "sound turned off never opens, deferred or not";
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture has to exist before Audio, because the constructor already tries to open the
    // device and logs the failure.
    eng::LogCapture log;
    eng::Audio audio;
    EXPECT_FALSE(audio.DeviceOpen());
    EXPECT_FALSE(audio.LoadSound("Audio/Beep"));
    EXPECT_FALSE(audio.Effects().PlayOneShot(nullptr));
    // Without a device, settings are still accepted and loads fail quietly, so the log stays at
    // the one line from the constructor.
    audio.Effects().SetVolume(0.5f);
    audio.MusicTrack().SetMute(true);
    EXPECT_EQ(audio.Effects().PlayingCount(), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("playing silently"));
}

}  // namespace
