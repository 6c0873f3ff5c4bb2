// What the redeem-code board does, without drawing anything: an empty code shows a tip and never reaches
// the server; any other code goes to the platform server ("Client.UseRedeemCode" through the platform
// centre's envelope), and the answer's reward pairs [name, amount] pay coins and diamonds through the
// currency module. The screen ("UI/ExchangeCodeBoard") binds its confirm button to BtnOK and its close
// button to OnCloseClick, and hands in how to show a tip, close itself and refresh the main board (all
// three required: a logic made without one is refused with std::invalid_argument naming it).
//
// An answer that arrives after the board is gone still pays (the server has used the code up), saves,
// and shows its tip; only the board-related steps are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/json/Json.h"
#include "engine/scene/Handle.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JTokenPtr;

class ExchangeCodeBoardLogic : public eng::Tracked {
  public:
    static constexpr const char* kAction = "Client.UseRedeemCode";

    struct Seams {
        std::function<void(std::string text)> showTip;
        // Go back on the UI stack, destroying the board.
        std::function<void()> close;
        // Refresh the main board's coin and diamond labels.
        std::function<void()> refreshMainBoard;
    };

    explicit ExchangeCodeBoardLogic(Seams seams);
    ~ExchangeCodeBoardLogic();
    ExchangeCodeBoardLogic(const ExchangeCodeBoardLogic&) = delete;
    ExchangeCodeBoardLogic& operator=(const ExchangeCodeBoardLogic&) = delete;

    // The confirm button with the typed text.
    void BtnOK(std::string_view input);
    void GetRedeemReward(std::string_view redeemCode);
    void OnCloseClick();

    // The request's "P": appId, pkgType, uid, code, lang, in that order.
    static JObjectPtr RequestParams(std::string_view redeemCode);

    struct Granted {
        int64_t coins = 0;
        int64_t diamonds = 0;
    };
    // The answer of one request: pays what it lists and takes the board's steps. Returns what was paid
    // (nothing when the answer grants nothing: no payload, or an empty or malformed list).
    std::optional<Granted> HandleAnswer(const std::optional<std::string>& netErr,
                                        const std::optional<std::string>& err, const JTokenPtr& ret);

    bool RequestInFlight() const { return inFlight_; }

  private:
    void ShowTip(const std::string& text) const;

    Seams seams_;
    bool inFlight_ = false;
};

}  // namespace GameClient
