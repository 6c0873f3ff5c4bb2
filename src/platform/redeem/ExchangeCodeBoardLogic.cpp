/*
 * Turns a typed code into a server request and the answer into currency. BtnOK passes non-empty
 * text to GetRedeemReward, which sends the parameters and gives the answer to HandleAnswer; that
 * pays the valid pairs, saves, and closes the board through the callbacks given at construction.
 * The in-flight flag spans the time from request to answer. If the logic is destroyed before the
 * answer arrives, a temporary one with do-nothing close and refresh callbacks handles it, so both
 * cases share one paying path.
 */
#include "platform/redeem/ExchangeCodeBoardLogic.h"

#include <stdexcept>
#include <string>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "localization/LanguageEnum.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "progress/currency/GameModule.h"

namespace GameClient {

using KaloPlugin::KaloGameCenter;
using KaloPlugin::Data::Json::JArrayPtr;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Localization::LanguageName;
using KaloPlugin::Localization::Localization;
using KaloPlugin::Localization::LocalizedUtil;

namespace {

// Every seam is the screen's to give; a logic made without one is refused at once.
ExchangeCodeBoardLogic::Seams Checked(ExchangeCodeBoardLogic::Seams seams) {
    std::string missing;
    auto need = [&missing](bool given, const char* name) {
        // Names are joined with commas: with showTip and close absent the text becomes "showTip,
        // close", so one exception reports them together.
        if (!given) missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    need(static_cast<bool>(seams.showTip), "showTip");
    need(static_cast<bool>(seams.close), "close");
    need(static_cast<bool>(seams.refreshMainBoard), "refreshMainBoard");
    if (!missing.empty()) throw std::invalid_argument("the redeem-code board was made without " + missing);
    return seams;
}

}  // namespace

ExchangeCodeBoardLogic::ExchangeCodeBoardLogic(Seams seams) : seams_(Checked(std::move(seams))) {}

ExchangeCodeBoardLogic::~ExchangeCodeBoardLogic() = default;

void ExchangeCodeBoardLogic::ShowTip(const std::string& text) const {
    seams_.showTip(text);
}

void ExchangeCodeBoardLogic::BtnOK(std::string_view input) {
    if (input.empty()) {
        ShowTip(LocalizedUtil::T("U_EXCHANGECODE"));
        return;
    }
    GetRedeemReward(input);
}

JObjectPtr ExchangeCodeBoardLogic::RequestParams(std::string_view redeemCode) {
    // Without a configuration, appId and pkgType are sent as empty strings, and so is uid when
    // there is no current user; the keys are present in every request.
    const KaloPlugin::KaloGameConfig* app = KaloGameCenter::AppConfig();
    JObjectPtr p = JObject::New();
    p->Add("appId", app ? app->AppID() : std::string());
    p->Add("pkgType", app ? app->PkgType() : std::string());
    p->Add("uid", KaloGameCenter::CurUid().value_or(""));
    p->Add("code", redeemCode);
    p->Add("lang", LanguageName(Localization::Language()));
    return p;
}

void ExchangeCodeBoardLogic::GetRedeemReward(std::string_view redeemCode) {
    // Raised before the request goes out: if the answer came back within the call, raising it
    // afterwards would leave the flag set for good.
    inFlight_ = true;
    eng::Handle<ExchangeCodeBoardLogic> self = this;
    // Kept alive by the request: a board closed meanwhile still pays what the server has granted.
    auto seams = std::make_shared<Seams>(seams_);
    KaloGameCenter::RequestAPI(kAction, RequestParams(redeemCode),
                               [self, seams](const std::optional<std::string>& netErr,
                                             const std::optional<std::string>& err, const JTokenPtr& ret) {
                                   if (self) {
                                       // Cleared before the answer is handled, because handling
                                       // may close the board and destroy this object; it also
                                       // frees the confirm button after a failure.
                                       self->inFlight_ = false;
                                       self->HandleAnswer(netErr, err, ret);
                                       return;
                                   }
                                   // The board is gone: nothing to close and no board to refresh.
                                   ExchangeCodeBoardLogic orphan(Seams{seams->showTip, [] {}, [] {}});
                                   orphan.HandleAnswer(netErr, err, ret);
                               });
}

std::optional<ExchangeCodeBoardLogic::Granted> ExchangeCodeBoardLogic::HandleAnswer(
    const std::optional<std::string>& netErr, const std::optional<std::string>& err, const JTokenPtr& ret) {
    if (netErr || err || !ret || !ret->IsValid()) {
        // A transport failure has no text to show; an application error is shown as the server wrote it.
        if (err && !err->empty()) ShowTip(*err);
        if (netErr) eng::Log::Warning("[ExchangeCode] the redeem request failed: " + *netErr);
        return std::nullopt;
    }
    JArrayPtr pairs = ret->GetArray();
    if (!pairs) {
        eng::Log::Warning("[ExchangeCode] the redeem answer is not a list of rewards");
        return std::nullopt;
    }
    // This and the failures above return before the close step, so the board stays open and
    // another code can be tried.
    if (pairs->Empty()) return std::nullopt;

    Client* client = Client::Ins();
    GameModule* game = client ? client->Game : nullptr;
    // The totals are 64-bit, so adding up many 32-bit amounts does not overflow them.
    Granted total;
    for (const auto& pair : *pairs) {
        JArrayPtr item = pair ? pair->GetArray() : nullptr;
        // A malformed pair is skipped on its own and the rest are still paid. For example
        // [["coin",100],["coin"],["diamond",5]] pays 100 coins and 5 diamonds.
        if (!item || item->Count() < 2) continue;
        std::string name = (*item)[0]->OptString();
        std::optional<int32_t> amount = (*item)[1]->GetInt();
        // Unknown reward names are dropped without a log line, before their amount is looked at.
        if (name != "coin" && name != "diamond") continue;
        if (!amount) {
            eng::Log::Warning("[ExchangeCode] a reward without a whole amount is skipped: " + name);
            continue;
        }
        // A code grants; it never takes away what the player has.
        if (*amount < 0) {
            eng::Log::Warning("[ExchangeCode] a negative reward is skipped: " + name + " " +
                              std::to_string(*amount));
            continue;
        }
        // Tested for each pair, so that every reward left unpaid is logged by name.
        if (!game) {
            eng::Log::Error("[ExchangeCode] no currency module to pay " + name);
            continue;
        }
        if (name == "diamond") {
            game->AddDiamond(*amount);
            total.diamonds += *amount;
        } else {
            game->AddCoin(*amount);
            total.coins += *amount;
        }
    }
    if (total.diamonds > 0 && total.coins > 0) {
        ShowTip(LocalizedUtil::T("U_EXCHANGESUCCESS", total.diamonds, total.coins));
        seams_.refreshMainBoard();
    }
    // One save after the loop covers all pairs, and it comes before closing so that the payment is
    // stored first.
    if (client && Client::IsInited()) client->SaveData();
    // Closing may destroy this object, so it comes last; only the local total is used after it.
    seams_.close();
    return total;
}

void ExchangeCodeBoardLogic::OnCloseClick() {
    seams_.close();
}

}  // namespace GameClient
