/*
 * Both functions fetch the audio service on each call and turn a missing service or an empty path
 * into false, so callers need no checks first.
 */
#include "ui/UISound.h"

#include "engine/audio/Audio.h"

namespace KaloUI {

bool PlayEffect(eng::World& world, std::string_view path) {
    eng::Audio* audio = world.Service<eng::Audio>();
    if (!audio || path.empty()) return false;
    auto sound = audio->LoadSound(path);
    return sound && audio->Effects().PlayOneShot(sound.get());
}

bool PlayMusic(eng::World& world, std::string_view path) {
    eng::Audio* audio = world.Service<eng::Audio>();
    if (!audio || path.empty()) return false;
    return audio->MusicTrack().PlayLoop(audio->LoadMusic(path));
}

}  // namespace KaloUI
