/*
 * Turns the two stored sound flags into mute states on the audio service; both flags are true
 * while sound plays, hence the negations in ApplySoundSettings.
 */
#include "ui/settings/SoundSettings.h"

#include "engine/audio/Audio.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

void SetAudioMuted(eng::World& world, bool musicMuted, bool effectsMuted) {
    eng::Audio* audio = world.Service<eng::Audio>();
    if (!audio) return;
    audio->MusicTrack().SetMute(musicMuted);
    audio->Effects().SetMute(effectsMuted);
}

void ApplySoundSettings(eng::World& world) {
    SetAudioMuted(world, !CommonDefine::IsMute(), !CommonDefine::Sound_On());
}

}  // namespace GameClient
