// Test entry: the log goes to memory only (tests read it through TestLog), never to a data folder.
// From the client layer up, every test starts from an unwired game: the services a test provided (and,
// from the platform layer up, the platform plug-in it set) are withdrawn when it ends, so no test leans on
// what an earlier one provided. The layers below have no services (the build compiles this file once for
// each kind).
#include <gtest/gtest.h>

#include "engine/log/Log.h"

#ifdef GAPRUSH_TEST_WITHDRAW_SERVICES
#include "client/RequiredService.h"
#ifdef GAPRUSH_TEST_WITHDRAW_PLUGIN
#include "platform/native/NativeModule.h"
#endif

namespace {

class WithdrawServicesAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        GameClient::RequiredServiceBase::WithdrawAll();
#ifdef GAPRUSH_TEST_WITHDRAW_PLUGIN
        GameClient::NativeModule::ResetShared();
#endif
    }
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
