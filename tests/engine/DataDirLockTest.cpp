/*
 * Checks that a data folder's lock has one holder at a time, that a refused second attempt leaves
 * the first holder undisturbed, and that a symbolic link in the lock file's place makes locking
 * fail.
 */
#include "engine/fs/DataDirLock.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/TempFolder.h"

using eng::DataDirLock;

TEST(DataDirLock, OneHolderAtATimeAndFreeAgainWhenItEnds) {
    testsupport::TempFolder data;
    auto first = std::make_unique<DataDirLock>(data.Path());
    ASSERT_TRUE(first->Held()) << first->Error();
    {
        DataDirLock second(data.Path());  // a separate open file, as another process would have
        EXPECT_TRUE(second.Busy());
        EXPECT_FALSE(second.Held());
    }
    EXPECT_TRUE(first->Held()) << "the copy that lost leaves the lock where it was";
    first.reset();
    DataDirLock next(data.Path());
    EXPECT_TRUE(next.Held());
}

TEST(DataDirLock, ALinkUnderTheLockNameIsNotFollowed) {
    testsupport::TempFolder data;
    // The link's target does not exist, so an open that followed it and created files would make
    // "elsewhere".
    std::filesystem::create_symlink(data / "elsewhere", data / DataDirLock::kFileName);
    DataDirLock lock(data.Path());
    EXPECT_TRUE(lock.Failed());
    EXPECT_NE(lock.Error().find(DataDirLock::kFileName), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data / "elsewhere"));
}
