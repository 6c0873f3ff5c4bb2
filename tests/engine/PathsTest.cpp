#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/fs/Paths.h"
#include "support/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Dirs = std::vector<fs::path>;

// Where the game looks for its assets: installed beside its executable, or in its build tree.
TEST(PathsTest, AssetFoldersFollowWhereTheExecutableIs) {
    testsupport::TempDir prefix;
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/gaprush/assets");
    const fs::path installed = prefix / "share/gaprush/assets";
    const fs::path buildTree = prefix / "src/build";  // no share/ beside it
    const fs::path source = eng::build::kSourceAssets, generated = eng::build::kGeneratedAssets;
    struct Case {
        fs::path exeDir, override;
        Dirs expected;
    } cases[] = {
        {prefix / "bin", {}, {installed}},    {prefix / "bin", "/tmp/mod", {"/tmp/mod", installed}},
        {buildTree, {}, {source, generated}}, {buildTree, "/tmp/mod", {"/tmp/mod", source, generated}},
        {{}, {}, {source, generated}},  // the system did not say where the executable is
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::Paths::AssetDirsFor(c.exeDir, c.override), c.expected)
            << c.exeDir << " " << c.override;
}

TEST(PathsTest, TheExecutableFolderIsThisTestsFolder) {
    const fs::path dir = eng::Paths::ExecutableDir();
    EXPECT_TRUE(fs::exists(dir / "test-engine")) << dir;
}

}  // namespace
