// Test entry: the log goes to memory only (tests read it through TestLog), never to a data folder.
#include <gtest/gtest.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
