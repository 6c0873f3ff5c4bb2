// Test entry: the log goes to memory only (tests read it through TestLog), never to a data folder.
// Every test starts from an unwired game: the services a test provided and the platform plug-in it set
// are withdrawn when it ends, so no test leans on what an earlier one provided.
#include <gtest/gtest.h>

#include "client/RequiredService.h"
#include "engine/log/Log.h"
#include "platform/native/NativeModule.h"

namespace {

class WithdrawServicesAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        GameClient::RequiredServiceBase::WithdrawAll();
        GameClient::NativeModule::ResetShared();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::Log::SetEcho(false);
    testing::UnitTest::GetInstance()->listeners().Append(new WithdrawServicesAfterEachTest);
    return RUN_ALL_TESTS();
}
