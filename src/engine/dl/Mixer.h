// SDL_mixer, reached only through this table: the library and the codecs it pulls in (FluidSynth, FLAC,
// MP3, Opus, ModPlug and their own dependencies) are opened with the sound device, not at process start,
// so a run that never plays a sound never loads them. A direct Mix_ call elsewhere would link nowhere;
// tools/check-dl.py fails the build's tests on one.
//
// LIMITATIONS: only the calls the engine's audio makes; add a member and its Bind to use another.
// DEPENDENCIES: SDL2_mixer (libSDL2_mixer-2.0.so.0, its header only at build time) through SharedLibrary.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng {

struct Mixer {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_GroupChannels) GroupChannels = nullptr;
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&Mix_HaltGroup) HaltGroup = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
};

// The bound mixer, or nullptr when SDL_mixer cannot be loaded (the reason goes to `why`). Loaded once.
const Mixer* LoadMixer(std::string& why);

}  // namespace eng
