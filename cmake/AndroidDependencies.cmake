# The libraries of the Android build (included by the top-level CMakeLists.txt when the NDK's tool-chain
# sets ANDROID). The Gradle build (android/app/build.gradle) fetches the sources of SDL2, SDL2_ttf (with
# its own FreeType and HarfBuzz), SDL2_image, SDL2_mixer, libqrencode and RapidJSON and passes their folders
# here; OpenSSL 3's libcrypto and libcurl, which have no CMake build for Android, come built for the ABI
# from GAPRUSH_ANDROID_PREFIX/<abi> (include/ and lib/). The targets made here carry the names the desktop
# build finds installed, so nothing below the top level knows which build it is in.
foreach(source_var GAPRUSH_SDL2_SOURCE_DIR GAPRUSH_SDL2_TTF_SOURCE_DIR GAPRUSH_SDL2_IMAGE_SOURCE_DIR
        GAPRUSH_SDL2_MIXER_SOURCE_DIR GAPRUSH_QRENCODE_SOURCE_DIR GAPRUSH_RAPIDJSON_SOURCE_DIR)
    if(NOT IS_DIRECTORY "${${source_var}}")
        message(FATAL_ERROR "${source_var} names no source folder; the Gradle build fetches it and sets it")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${GAPRUSH_ANDROID_PREFIX}/${ANDROID_ABI}")
    message(FATAL_ERROR "GAPRUSH_ANDROID_PREFIX/${ANDROID_ABI} holds no OpenSSL 3 and libcurl built for ${ANDROID_ABI}")
endif()

# SDL2 itself is linked; SDL2_image and SDL2_mixer are shared libraries the game opens at first use, so
# they are built and packed beside it (see engine/dl).
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
add_subdirectory("${GAPRUSH_SDL2_SOURCE_DIR}" sdl2 EXCLUDE_FROM_ALL)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${GAPRUSH_SDL2_TTF_SOURCE_DIR}" sdl2_ttf EXCLUDE_FROM_ALL)
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${GAPRUSH_SDL2_IMAGE_SOURCE_DIR}" sdl2_image EXCLUDE_FROM_ALL)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${GAPRUSH_SDL2_MIXER_SOURCE_DIR}" sdl2_mixer EXCLUDE_FROM_ALL)
# The text measuring reads FreeType directly: the copy SDL2_ttf builds.
add_library(Freetype::Freetype ALIAS freetype)

set(WITH_TOOLS OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF)
add_subdirectory("${GAPRUSH_QRENCODE_SOURCE_DIR}" qrencode EXCLUDE_FROM_ALL)
add_library(PkgConfig::QRENCODE ALIAS qrencode)
include_directories(SYSTEM "${GAPRUSH_RAPIDJSON_SOURCE_DIR}/include")

# The prefix is searched for these two only, whatever the NDK tool-chain restricts the search to.
set(abi_prefix "${GAPRUSH_ANDROID_PREFIX}/${ANDROID_ABI}")
set(OPENSSL_ROOT_DIR "${abi_prefix}")
set(OPENSSL_USE_STATIC_LIBS ON)
list(APPEND CMAKE_FIND_ROOT_PATH "${abi_prefix}")
find_package(OpenSSL 3 REQUIRED)
find_path(CURL_INCLUDE_DIR curl/curl.h PATHS "${abi_prefix}/include" REQUIRED NO_DEFAULT_PATH)
add_library(CURL::libcurl INTERFACE IMPORTED)
set_target_properties(CURL::libcurl PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CURL_INCLUDE_DIR}")
find_package(Threads REQUIRED)
