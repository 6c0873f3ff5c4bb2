/*
 * Opens SDL_mixer on the first call and binds its functions into one shared table. The outcome is
 * kept in a static, so later calls return the same pointer or report the same failure without
 * trying again.
 */
#include "engine/dl/Mixer.h"

#include "engine/dl/SharedLibrary.h"

namespace eng {

const Mixer* LoadMixer(std::string& why) {
    static SharedLibrary library("libSDL2_mixer-2.0.so.0");
    static Mixer mixer;
    static const bool bound = [] {
        Mixer& m = mixer;
        // The chain stops at the first symbol that is missing, so Error() names that one. Entries
        // bound before it stay set, but callers can't reach a partly filled table, because
        // LoadMixer then returns nullptr.
        return library.Bind(m.Init, "Mix_Init") && library.Bind(m.Quit, "Mix_Quit") &&
               library.Bind(m.OpenAudio, "Mix_OpenAudio") && library.Bind(m.CloseAudio, "Mix_CloseAudio") &&
               library.Bind(m.AllocateChannels, "Mix_AllocateChannels") &&
               library.Bind(m.GroupChannels, "Mix_GroupChannels") &&
               library.Bind(m.GroupAvailable, "Mix_GroupAvailable") &&
               library.Bind(m.GroupOldest, "Mix_GroupOldest") && library.Bind(m.HaltGroup, "Mix_HaltGroup") &&
               library.Bind(m.HaltChannel, "Mix_HaltChannel") && library.Bind(m.Volume, "Mix_Volume") &&
               library.Bind(m.PlayChannel, "Mix_PlayChannel") && library.Bind(m.Playing, "Mix_Playing") &&
               library.Bind(m.LoadWAV, "Mix_LoadWAV") && library.Bind(m.FreeChunk, "Mix_FreeChunk") &&
               library.Bind(m.LoadMUS, "Mix_LoadMUS") && library.Bind(m.FreeMusic, "Mix_FreeMusic") &&
               library.Bind(m.PlayMusic, "Mix_PlayMusic") && library.Bind(m.HaltMusic, "Mix_HaltMusic") &&
               library.Bind(m.PlayingMusic, "Mix_PlayingMusic") &&
               library.Bind(m.VolumeMusic, "Mix_VolumeMusic") &&
               library.Bind(m.SetPostMix, "Mix_SetPostMix") && library.Bind(m.QuerySpec, "Mix_QuerySpec");
    }();
    if (!bound) why = library.Error();
    return bound ? &mixer : nullptr;
}

}  // namespace eng
