// Libraries opened at first use: the names they are opened by, and a missing one reported, not fatal.
#include <gtest/gtest.h>

#include "engine/dl/SharedLibrary.h"

namespace {

TEST(SharedLibraryTest, AnApkPacksLibrariesUnderTheirPlainNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"},
        {"libSDL2_image-2.0.so.0", "libSDL2_image.so"},
        {"libcurl.so.4", "libcurl.so"},
        {"libfoo.so", "libfoo.so"},
        {"libfoo-bar.so.1", "libfoo-bar.so"},  // a dash that is part of the name stays
    };
    for (const auto& [soname, packaged] : cases) EXPECT_EQ(eng::PackagedName(soname), packaged) << soname;
}

TEST(SharedLibraryTest, AMissingLibraryIsUnavailableWithAReason) {
    eng::SharedLibrary missing("libgaprush-no-such-library.so.9");
    EXPECT_FALSE(missing.Loaded());
    EXPECT_FALSE(missing.Error().empty());
    void (*fn)() = nullptr;
    EXPECT_FALSE(missing.Bind(fn, "anything"));
}

}  // namespace
