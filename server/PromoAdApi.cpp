// The cross-promotion ad server: the current ad for a device and reward claims. Form POSTs answering
// {"code", "data", "msg"} with code 1 for success.
#include <charconv>
#include <ctime>

#include "server/ServerContext.h"

namespace refserver {

namespace {

// Refusals leave `data` out, so a client finds all three keys in each answer, with `data` null.
void Reply(httplib::Response& res, int code, std::string_view msg, Json data = nullptr) {
    SendJson(res, {{"code", code}, {"msg", msg}, {"data", std::move(data)}});
}

// The first active ad this device has not been rewarded for yet.
void GetAd(ServerContext& ctx, const httplib::Params& form, httplib::Response& res) {
    std::string appId = Field(form, "app_id"), udid = Field(form, "udid");
    if (appId.empty() || udid.empty()) return Reply(res, 0, "参数错误");
    auto lock = ctx.db.Lock();
    // With active ads 3, 5 and 8 and a reward already recorded for 3, the device gets 5. Once each
    // active ad has been claimed there is no row, which is answered with code 0 like any other
    // refusal.
    auto st = ctx.db.Prepare(
        "SELECT id, type, url, img FROM ads WHERE active = 1 AND id NOT IN "
        "(SELECT ad_id FROM ad_rewards WHERE app_id = ?1 AND udid = ?2) ORDER BY id LIMIT 1");
    st.Bind(1, appId).Bind(2, udid);
    if (!st.Step()) return Reply(res, 0, "暂无广告");
    Reply(res, 1, "",
          {{"id", st.Int(0)},
           {"type", st.Int(1)},
           {"url", st.Text(2)},
           {"img", st.Text(3)},
           {"rewarded", false}});
}

// A claim is due once per device and ad; a repeated claim answers "reward": false.
void GetReward(ServerContext& ctx, const httplib::Params& form, httplib::Response& res) {
    std::string appId = Field(form, "app_id"), udid = Field(form, "udid"), idText = Field(form, "adv_id");
    int64_t adId = 0;
    // from_chars stops at the first character that is no digit and still reports success, so "12x"
    // is caught only by comparing `end` with the end of the text. Empty text and numbers too large
    // for 64 bits set `ec`.
    auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), adId);
    if (appId.empty() || udid.empty() || ec != std::errc() || end != idText.data() + idText.size())
        return Reply(res, 0, "参数错误");
    // Held until the function returns, so no other request that takes this lock can run a
    // statement between the insert and the reading of Changes() below.
    auto lock = ctx.db.Lock();
    // Asks only whether the ad exists, not whether it is active: a device that was shown an ad
    // before it was switched off can still claim it.
    auto ad = ctx.db.Prepare("SELECT 1 FROM ads WHERE id = ?1");
    ad.Bind(1, adId);
    if (!ad.Step()) return Reply(res, 0, "广告不存在");
    auto claim =
        ctx.db.Prepare("INSERT OR IGNORE INTO ad_rewards(ad_id, app_id, udid, time) VALUES(?1, ?2, ?3, ?4)");
    claim.Bind(1, adId).Bind(2, appId).Bind(3, udid).Bind(4, static_cast<int64_t>(std::time(nullptr))).Run();
    // Changes() is 1 when the insert added a row and 0 when it was ignored.
    Reply(res, 1, "", {{"reward", ctx.db.Changes() == 1}});
}

using AdHandler = void (*)(ServerContext&, const httplib::Params&, httplib::Response&);

// The callback outlives this call, so it copies `path` and `handler`; `ctx` is held by reference
// and must live as long as the server handles requests.
void Route(httplib::Server& server, ServerContext& ctx, const std::string& path, AdHandler handler) {
    server.Post(path, [&ctx, path, handler](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
        httplib::Params form;
        if (int refused = ReadForm(ctx, req, reader, form, res)) {
            ctx.Log("POST " + path + " " + std::to_string(refused));
            return SendJson(res, {{"code", 0}, {"msg", RefusalText(refused, true)}, {"data", nullptr}},
                            refused);
        }
        try {
            // The form has been read by now and the handler takes the database lock itself, so a
            // slow upload does not hold up other requests' use of the store.
            handler(ctx, form, res);
        } catch (const std::exception& e) {
            ctx.Log("POST " + path + " 500 " + LogSafe(e.what()));
            return SendJson(res, {{"code", 0}, {"msg", "服务器错误"}, {"data", nullptr}}, 500);
        }
        ctx.Log("POST " + path + " " + std::to_string(res.status));
    });
}

}  // namespace

void RegisterPromoAdApi(httplib::Server& server, ServerContext& ctx) {
    Route(server, ctx, "/api/Adv/get_adv", GetAd);
    Route(server, ctx, "/api/Adv/get_adv_reward", GetReward);
}

}  // namespace refserver
