// Answers to a redeem code and the server's configuration, from any bytes: the envelope reads the body,
// the redeem board pays what the pairs list (coins and diamonds never go negative or wrap), and the
// configuration takes whatever object came back. Nothing here may crash; balances stay sane.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/Client.h"
#include "client/EventModule.h"
#include "engine/log/Log.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "platform/redeem/ExchangeCodeBoardLogic.h"
#include "progress/currency/GameModule.h"

namespace {

using namespace GameClient;

Client& FuzzClient() {
    static Client* client = [] {
        eng::Log::SetEcho(false);
        Client& c = Client::Create();
        auto events = std::make_unique<EventModule>();
        c.Event = events.get();
        c.AddModuleForTest(std::move(events));
        auto game = std::make_unique<GameModule>();
        c.Game = game.get();
        c.AddModuleForTest(std::move(game));
        return &c;
    }();
    return *client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Client& client = FuzzClient();
    client.Game->SetCoin(10);
    client.Game->SetDiamond(10);

    eng::HttpResponse response;
    response.ok = size == 0 || data[0] != 0xff;
    response.status = size > 0 && data[0] >= 0xf0 ? 500 : 200;
    if (!response.ok) response.errorText = "reset";
    if (size > 0) response.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

    int closes = 0;
    ExchangeCodeBoardLogic board({[](std::string) {}, [&closes] { ++closes; }, [] {}});
    KaloPlugin::KaloGameCenter::InterpretAnswer(
        response, [&](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                      const KaloPlugin::Data::Json::JTokenPtr& ret) {
            board.HandleAnswer(netErr, err, ret);
            if (ret && ret->IsObject()) client.Config.OnConfigInited(ret->AsObject());
        });
    if (client.Game->Coin() < 0 || client.Game->Diamond() < 0 || closes > 1) __builtin_trap();
    return 0;
}
