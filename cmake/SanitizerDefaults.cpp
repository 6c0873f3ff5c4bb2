// Linked into every executable of a sanitizer build (GAPRUSH_SANITIZE): leaks that belong to system
// libraries, not to the game, so a LeakSanitizer report always means a leak of ours.
//   fontconfig: the configuration FcInit parses lives for the whole process and fontconfig never frees
//   some of the XML parser's elements, even after FcFini.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
