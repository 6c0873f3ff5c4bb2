// A system library opened at first use instead of at process start. The game links only what every
// start needs; a library that some paths need (sound, PNG files, HTTP) costs its loading and relocation
// (and that of everything it pulls in) only when one of those paths runs.
//
// On Android a library comes in the APK under its plain file name, without the version Linux puts in the
// soname: PackagedName gives it, and that is what is opened there.
//
// LIMITATIONS: dlopen by soname; a library once opened stays loaded for the process (its
// code may still be referenced by callbacks and atexit handlers); no versioned symbol lookup.
// DEPENDENCIES: libdl (part of glibc).
#pragma once

#include <string>

namespace eng {

// The file name of a library as an APK packs it: "libSDL2_mixer-2.0.so.0" -> "libSDL2_mixer.so",
// "libcurl.so.4" -> "libcurl.so", "libfoo.so" -> "libfoo.so".
std::string PackagedName(const std::string& soname);

class SharedLibrary {
  public:
    // Opens `soname` ("libSDL2_mixer-2.0.so.0"); on failure the library is unavailable and Error() says why.
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }

    // Binds `fn` to the exported `symbol`; false (and Error() set) when the library or the symbol is missing.
    template <typename Fn>
    bool Bind(Fn*& fn, const char* symbol) {
        fn = reinterpret_cast<Fn*>(Find(symbol));
        return fn != nullptr;
    }

  private:
    void* Find(const char* symbol);
    std::string name_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace eng
