// Test entry: the log goes to memory only (tests read it through TestLog), never to a data folder.
// From the client layer up, every test starts from an unwired game: the services a test provided are
// withdrawn when it ends, so no test leans on what an earlier one provided. The layers below have no
// services (the build compiles this file once for each side).
#include <gtest/gtest.h>

#include "engine/log/Log.h"

#ifdef GAPRUSH_TEST_WITHDRAW_SERVICES
#include "client/RequiredService.h"

namespace {

class WithdrawServicesAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { GameClient::RequiredServiceBase::WithdrawAll(); }
};

}  // namespace
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::Log::SetEcho(false);
#ifdef GAPRUSH_TEST_WITHDRAW_SERVICES
    testing::UnitTest::GetInstance()->listeners().Append(new WithdrawServicesAfterEachTest);
#endif
    return RUN_ALL_TESTS();
}
