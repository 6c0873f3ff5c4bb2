// The platform envelope: POST /api with the form fields "A" (action) and "P" (JSON parameters);
// answers {"P": payload} or {"E": error text} (status 200; 413 for a body over the limit, 400 for one
// that is not a web form, 500 when the store fails, so a client can tell an answer from a failed
// request).
//
// Reports are held in bounds: a record longer than the limit is skipped, a report longer than its
// limit or beyond its device's rate is refused, and when the store reaches its quota the oldest report
// records make room for the new ones. Refusals are the envelope's error, which a client counts as
// delivered, so it does not send the same batch again and again.
#include <ctime>

#include "server/ServerContext.h"

namespace refserver {

namespace {

constexpr int kDefaultHeartbeat = 60;
constexpr size_t kMaxSessionId = 64;

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// A missing key and a value of another type both come back as empty text, so callers test for
// emptiness and a request with a number for uid is refused like one without it.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Unlike Text, this keeps absence visible in the table: a missing or non-string value is stored as
// NULL, while an empty string is stored as an empty string.
void BindTextOrNull(Statement& st, int index, const Json& object, const char* key) {
    auto it = object.find(key);
    if (it != object.end() && it->is_string())
        st.Bind(index, it->get<std::string>());
    else
        st.BindNull(index);
}

// Only whole numbers count as a time; 12.5 or "12" is stored as NULL and the record itself is
// still kept.
void BindTimeOrNull(Statement& st, int index, const Json& object) {
    auto it = object.find("time");
    if (it != object.end() && it->is_number_integer())
        st.Bind(index, it->get<int64_t>());
    else
        st.BindNull(index);
}

// Whether payload holds a value decides between success and refusal, not what the value is.
// RedPoint's Ok(false) is therefore a success and goes out as {"P": false}.
struct Answer {
    std::optional<Json> payload;
    std::string error;
    static Answer Ok(Json payload) { return {std::move(payload), {}}; }
    static Answer Fail(std::string error) { return {std::nullopt, std::move(error)}; }
};

// The client's language ("zh", "zht", "en") picks the refusal texts of redeem codes.
std::string RedeemText(std::string_view lang, std::string_view what) {
    bool en = lang == "en", zht = lang == "zht";
    if (what == "unknown") return en ? "This code does not exist." : zht ? "兌換碼不存在" : "兑换码不存在";
    if (what == "busy")
        return en    ? "Too many attempts. Please try again in a minute."
               : zht ? "嘗試次數過多，請一分鐘後再試"
                     : "尝试次数过多，请一分钟后再试";
    if (what == "used")
        return en    ? "You have already used this code."
               : zht ? "你已經使用過這個兌換碼"
                     : "你已经使用过这个兑换码";
    return en ? "This code has been used up." : zht ? "兌換碼已被兌換完" : "兑换码已被兑换完";
}

// Reports name their device only in a batch with an "open" record; other batches are told apart by
// their records' user id (the device id in this game), or failing that by the client's address.
std::string ReportingDevice(const Json& p, const std::string& address) {
    if (auto udid = Text(p, "udid"); !udid.empty()) return "device:" + udid;
    if (auto logs = p.find("logs"); logs != p.end() && logs->is_array())
        for (const Json& record : *logs)
            if (record.is_object())
                if (auto uid = Text(record, "uid"); !uid.empty()) return "device:" + uid;
    return "address:" + address;
}

std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int64_t NextReportId(ServerDb& db) {
    auto last = db.Prepare("SELECT COALESCE(MAX(id), 0) FROM report_logs");
    last.Step();
    return last.Int(0) + 1;
}

// Pushes the oldest report records out, never those with an id from `firstNewId` on (this report's),
// until the store is within its quota. False when that is not enough.
bool KeepWithinQuota(ServerContext& ctx, int64_t firstNewId) {
    int pruned = 0;
    while (ctx.db.BytesInUse() > ctx.options.storeQuotaBytes) {
        ctx.db
            .Prepare(
                "DELETE FROM report_logs WHERE id IN (SELECT id FROM report_logs WHERE id < ?1 ORDER BY id "
                "LIMIT 256)")
            .Bind(1, firstNewId)
            .Run();
        if (ctx.db.Changes() == 0) {
            ctx.Log("report refused: the store is over its quota of " +
                    std::to_string(ctx.options.storeQuotaBytes) + " bytes with no older report left to drop");
            return false;
        }
        pruned += ctx.db.Changes();
    }
    if (pruned > 0)
        ctx.Log("store at its quota: " + std::to_string(pruned) + " oldest report records dropped");
    return true;
}

Answer Report(ServerContext& ctx, const Json& p, const std::string& address) {
    if (!ctx.reportLimit.Allow(ReportingDevice(p, address))) return Answer::Fail("Too many reports");
    auto logs = p.find("logs");
    if (logs == p.end() || !logs->is_array()) return Answer::Fail("Bad parameters: logs");
    int64_t now = Now();
    int accepted = 0, skipped = 0;
    ServerDb::Transaction tx(ctx.db);
    int64_t firstNewId = NextReportId(ctx.db);
    for (const Json& record : *logs) {
        std::string text = Dump(record);
        if (!record.is_object() || !record.contains("type") || !record["type"].is_string() ||
            text.size() > ctx.options.maxRecordBytes) {
            ++skipped;
            continue;
        }
        auto st = ctx.db.Prepare(
            "INSERT INTO report_logs(type, sid, uid, name, time, record, received) VALUES(?1, ?2, ?3, ?4, "
            "?5, ?6, ?7)");
        st.Bind(1, record["type"].get<std::string>());
        BindTextOrNull(st, 2, record, "sid");
        BindTextOrNull(st, 3, record, "uid");
        BindTextOrNull(st, 4, record, "name");
        BindTimeOrNull(st, 5, record);
        st.Bind(6, text).Bind(7, now);
        st.Run();
        ++accepted;
        std::string type = record["type"].get<std::string>(), sid = Text(record, "sid");
        if (sid.empty()) continue;
        if (type == "open") {
            auto open =
                ctx.db.Prepare("INSERT OR IGNORE INTO sessions(sid, opened, last_alive) VALUES(?1, ?2, ?2)");
            open.Bind(1, sid);
            BindTimeOrNull(open, 2, record);
            open.Run();
        } else if (type == "close") {
            auto close = ctx.db.Prepare("UPDATE sessions SET closed = ?2 WHERE sid = ?1");
            close.Bind(1, sid);
            BindTimeOrNull(close, 2, record);
            close.Run();
        }
    }
    std::string appId = Text(p, "appId"), udid = Text(p, "udid");
    if (!appId.empty() && !udid.empty()) {
        auto st = ctx.db.Prepare(
            "INSERT INTO devices(app_id, udid, pkg_type, pkg_version, info, first_seen, last_seen) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6) ON CONFLICT(app_id, udid) DO UPDATE SET "
            "pkg_type = ?3, pkg_version = ?4, info = ?5, last_seen = ?6");
        st.Bind(1, appId).Bind(2, udid).Bind(3, Text(p, "pkgType")).Bind(4, Text(p, "pkgVersion"));
        std::string info = p.contains("info") ? Dump(p["info"]) : "{}";
        // Device information is as small as a record; anything longer is not kept.
        st.Bind(5, info.size() <= ctx.options.maxRecordBytes ? info : "{}");
        st.Bind(6, now).Run();
    }
    if (!KeepWithinQuota(ctx, firstNewId)) return Answer::Fail("Store full");
    tx.Commit();

    Json answer = Json::object();
    auto hb = ctx.db.Setting("hbTime");
    answer["hbTime"] = hb ? std::atoi(hb->c_str()) : kDefaultHeartbeat;
    auto config = ctx.db.Setting("clientConfig");
    std::optional<Json> parsed = config ? ParseObject(*config) : std::nullopt;
    answer["config"] = parsed ? *parsed : Json::object();
    answer["accepted"] = accepted;
    answer["skipped"] = skipped;
    return Answer::Ok(answer);
}

Answer Alive(ServerContext& ctx, const Json& p) {
    std::string sid = Text(p, "sessionId");
    // A session id is 32 hexadecimal digits; nothing much longer is kept.
    if (sid.empty() || sid.size() > kMaxSessionId) return Answer::Fail("Bad parameters: sessionId");
    auto st = ctx.db.Prepare(
        "INSERT INTO sessions(sid, last_alive) VALUES(?1, ?2) ON CONFLICT(sid) DO UPDATE SET last_alive = "
        "?2");
    st.Bind(1, sid).Bind(2, Now()).Run();
    return Answer::Ok(true);
}

// Tells whether the user has an answered feedback entry not yet marked as seen. This only reads,
// so asking again gives the same answer until reply_seen changes.
Answer RedPoint(ServerContext& ctx, const Json& p) {
    std::string appId = Text(p, "appId"), uid = Text(p, "uid");
    if (appId.empty() || uid.empty()) return Answer::Fail("Bad parameters: appId, uid");
    auto st = ctx.db.Prepare(
        "SELECT COUNT(*) FROM feedback WHERE app_id = ?1 AND uid = ?2 AND reply IS NOT NULL AND reply_seen = "
        "0");
    st.Bind(1, appId).Bind(2, uid);
    // COUNT(*) without grouping yields one row even when nothing matches, so the result of Step
    // needs no test.
    st.Step();
    return Answer::Ok(st.Int(0) > 0);
}

// Attempts are counted per device (the "uid" of this game), so that codes cannot be guessed by trying.
Answer UseRedeemCode(ServerContext& ctx, const Json& p) {
    std::string code = Text(p, "code"), uid = Text(p, "uid"), lang = Text(p, "lang");
    if (code.empty() || uid.empty()) return Answer::Fail("Bad parameters: code, uid");
    if (!ctx.redeemLimit.Allow(uid)) return Answer::Fail(RedeemText(lang, "busy"));
    ServerDb::Transaction tx(ctx.db);
    auto find = ctx.db.Prepare("SELECT coins, diamonds, uses_left FROM redeem_codes WHERE code = ?1");
    find.Bind(1, code);
    if (!find.Step()) return Answer::Fail(RedeemText(lang, "unknown"));
    int64_t coins = find.Int(0), diamonds = find.Int(1), usesLeft = find.Int(2);
    auto used = ctx.db.Prepare("SELECT 1 FROM redeem_uses WHERE code = ?1 AND uid = ?2");
    used.Bind(1, code).Bind(2, uid);
    if (used.Step()) return Answer::Fail(RedeemText(lang, "used"));
    if (usesLeft <= 0) return Answer::Fail(RedeemText(lang, "gone"));
    ctx.db.Prepare("INSERT INTO redeem_uses(code, uid, time) VALUES(?1, ?2, ?3)")
        .Bind(1, code)
        .Bind(2, uid)
        .Bind(3, Now())
        .Run();
    ctx.db.Prepare("UPDATE redeem_codes SET uses_left = uses_left - 1 WHERE code = ?1").Bind(1, code).Run();
    tx.Commit();
    Json rewards = Json::array();
    if (coins > 0) rewards.push_back(Json::array({"coin", coins}));
    if (diamonds > 0) rewards.push_back(Json::array({"diamond", diamonds}));
    return Answer::Ok(rewards);
}

Answer Dispatch(ServerContext& ctx, const std::string& action, const Json& p, const std::string& address) {
    if (action == "Client.Report") return Report(ctx, p, address);
    if (action == "Client.Alive") return Alive(ctx, p);
    if (action == "Feedback.RedPoint") return RedPoint(ctx, p);
    if (action == "Client.UseRedeemCode") return UseRedeemCode(ctx, p);
    return Answer::Fail("Unknown action");
}

}  // namespace

void RegisterPlatformApi(httplib::Server& server, ServerContext& ctx) {
    server.Post("/api", [&ctx](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
        httplib::Params form;
        if (int refused = ReadForm(ctx, req, reader, form, res)) {
            ctx.Log("POST /api " + std::to_string(refused));
            return SendJson(res, {{"E", RefusalText(refused)}}, refused);
        }
        std::string action = Field(form, "A");
        if (action.empty()) {
            ctx.Log("POST /api refused: no action");
            return SendJson(res, {{"E", "Missing action"}});
        }
        std::string params = Field(form, "P");
        if (action == "Client.Report" && params.size() > ctx.options.maxReportBytes) {
            ctx.Log("POST /api refused A=Client.Report: " + std::to_string(params.size()) + " bytes");
            return SendJson(res, {{"E", "Report too large"}});
        }
        auto p = ParseObject(params);
        if (!p) {
            ctx.Log("POST /api refused A=" + LogSafe(action) + ": bad P");
            return SendJson(res, {{"E", "Bad parameters"}});
        }
        Answer answer;
        try {
            auto lock = ctx.db.Lock();
            answer = Dispatch(ctx, action, *p, req.remote_addr);
        } catch (const std::exception& e) {
            ctx.Log("POST /api 500 A=" + LogSafe(action) + " " + LogSafe(e.what()));
            return SendJson(res, {{"E", "Server error"}}, 500);
        }
        ctx.Log("POST /api 200 A=" + LogSafe(action) + (answer.payload ? "" : " refused"));
        if (answer.payload) return SendJson(res, {{"P", *answer.payload}});
        SendJson(res, {{"E", answer.error}});
    });
}

}  // namespace refserver
