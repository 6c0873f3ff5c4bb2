// The account service: visitor login, user-name login and registration (form POSTs answering
// {"code", "data", "msg"} with code 0 for success), and its pages. Passwords are kept as salted hashes
// only; a visitor's password is made anew at each visitor login and handed back once. Answer bodies are
// never logged: they carry tokens and passwords. Hashing takes a good part of a second by design, so it
// is done without holding the store, which every other request needs.
#include <ctime>

#include "server/Secrets.h"
#include "server/ServerContext.h"

namespace refserver {

namespace {

// Counted in bytes and applied per field: 256 bytes pass, 257 set the form's tooLong flag, which
// Route checks before a handler hashes or stores anything.
constexpr size_t kMaxFieldLength = 256;

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

bool IsUserNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The client's password rule: letters, digits, "+", ".", ",", "<", ">", "?" and every character from
// "=" (61) to "_" (95) — so "@", "[", "\", "]", "^" are allowed and "-" is not; 6 to 16 of them.
bool IsPasswordChar(char c) {
    // The range 61 to 95 starts just after "<" (60), which is why that one needs its own test. The
    // cast makes a byte of a multi-byte character count as 128 or more, so it falls outside the
    // range whether or not char is signed.
    auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '.' || c == ',' || c == '<' || c == '>' || c == '?' || (u >= 61 && u <= 95);
}

// The length is in bytes and both ends are inclusive: "abc_1" (5) is refused, "abc_12" (6) goes on
// to the character test. User names and passwords share these bounds, so changing them here
// changes both rules.
template <class Pred>
bool Matches(std::string_view text, Pred allowed) {
    if (text.size() < 6 || text.size() > 16) return false;
    for (char c : text)
        if (!allowed(c)) return false;
    return true;
}

// Sets no HTTP status of its own: a refused login or registration is told apart by "code" in the
// body. Without a data argument the answer carries null there.
void Reply(httplib::Response& res, int code, std::string_view msg, Json data = nullptr) {
    SendJson(res, {{"code", code}, {"msg", msg}, {"data", std::move(data)}});
}

// Adds a row and leaves the account's earlier tokens valid. The table gets just the SHA-256 of the
// token, so the returned string is the one chance to hand it out; the user centre hashes what it
// is given to find the row. Call it with the store locked and inside the transaction that is
// committed before replying.
std::string IssueToken(ServerDb& db, int64_t accountId) {
    std::string token = RandomHex(32);
    db.Prepare("INSERT INTO account_tokens(token_hash, account_id, created) VALUES(?1, ?2, ?3)")
        .Bind(1, Sha256Hex(token))
        .Bind(2, accountId)
        .Bind(3, Now())
        .Run();
    return token;
}

// The order of the four strings matters: ReadAccountForm fills them by position.
struct FormCheck {
    std::string appId, device, username, password;
    bool tooLong = false;
};

FormCheck ReadAccountForm(const httplib::Params& form) {
    FormCheck f{Field(form, "appid"), Field(form, "device"), Field(form, "username"), Field(form, "pwd")};
    for (const auto* v : {&f.appId, &f.device, &f.username, &f.password})
        if (v->size() > kMaxFieldLength) f.tooLong = true;
    return f;
}

// An account is found by app id and device together. A known device keeps its user name and open
// id but gets a new password, so the one from its previous visitor login stops working; an unknown
// device gets a new account.
void VisitorLogin(ServerContext& ctx, const FormCheck& f, httplib::Response& res) {
    if (f.appId.empty() || f.device.empty()) return Reply(res, 1, "参数错误");
    std::string password = RandomHex(6), passwordHash = HashPassword(password);
    // Held from the lookup to the commit, so two first logins from one device cannot both miss and
    // insert. The lock is declared before the transaction so that, on an early exit, the
    // transaction ends first, while the store is still held.
    auto lock = ctx.db.Lock();
    ServerDb::Transaction tx(ctx.db);
    auto find = ctx.db.Prepare(
        "SELECT id, username, open_id FROM accounts WHERE app_id = ?1 AND visitor_device = ?2");
    find.Bind(1, f.appId).Bind(2, f.device);
    int64_t id;
    std::string username, openId;
    if (find.Step()) {
        id = find.Int(0);
        username = find.Text(1);
        openId = find.Text(2);
        ctx.db.Prepare("UPDATE accounts SET password_hash = ?2 WHERE id = ?1")
            .Bind(1, id)
            .Bind(2, passwordHash)
            .Run();
    } else {
        username = "v_" + RandomHex(6);
        openId = RandomHex(16);
        ctx.db
            .Prepare(
                "INSERT INTO accounts(app_id, username, password_hash, open_id, visitor_device, created) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
            .Bind(1, f.appId)
            .Bind(2, username)
            .Bind(3, passwordHash)
            .Bind(4, openId)
            .Bind(5, f.device)
            .Bind(6, Now())
            .Run();
        // Read this before IssueToken, whose own insert would change the last id.
        id = ctx.db.LastInsertId();
    }
    std::string token = IssueToken(ctx.db, id);
    // Commit comes before the reply, so a client is not handed a password or token that failed to
    // be stored.
    tx.Commit();
    Reply(res, 0, "",
          {{"username", username}, {"password", password}, {"open_id", openId}, {"token", token}});
}

struct StoredAccount {
    int64_t id = 0;
    std::string username, openId, passwordHash;
};

// Copies the row out and releases the lock on return, which lets UserLogin check the password
// without holding the store. The same name under two app ids means two separate accounts.
std::optional<StoredAccount> FindAccount(ServerContext& ctx, const std::string& appId,
                                         const std::string& name) {
    auto lock = ctx.db.Lock();
    auto find = ctx.db.Prepare(
        "SELECT id, username, open_id, password_hash FROM accounts WHERE app_id = ?1 AND username = ?2");
    find.Bind(1, appId).Bind(2, name);
    if (!find.Step()) return std::nullopt;
    return StoredAccount{find.Int(0), find.Text(1), find.Text(2), find.Text(3)};
}

void UserLogin(ServerContext& ctx, const FormCheck& f, httplib::Response& res) {
    if (f.appId.empty() || f.username.empty() || f.password.empty()) return Reply(res, 1, "参数错误");
    auto account = FindAccount(ctx, f.appId, f.username);
    // An unknown name costs the same hashing as a wrong password, so answers do not tell names apart.
    static const std::string decoy = HashPassword("decoy-password");
    // VerifyPassword must stay on the left: with the operands swapped, an unknown name would skip
    // the hashing. The test of account on the right refuses a password that happens to match the
    // decoy.
    bool good = VerifyPassword(f.password, account ? account->passwordHash : decoy) && account;
    if (!good) return Reply(res, 2, "用户名或密码错误");
    // The plain password is at hand here, so an old hash can be renewed; an empty string means
    // there is nothing to renew.
    std::string upgraded = HashIsOutdated(account->passwordHash) ? HashPassword(f.password) : "";
    auto lock = ctx.db.Lock();
    ServerDb::Transaction tx(ctx.db);
    if (!upgraded.empty()) {
        // Only the hash that was checked is replaced: a password changed meanwhile stays.
        ctx.db.Prepare("UPDATE accounts SET password_hash = ?2 WHERE id = ?1 AND password_hash = ?3")
            .Bind(1, account->id)
            .Bind(2, upgraded)
            .Bind(3, account->passwordHash)
            .Run();
    }
    std::string token = IssueToken(ctx.db, account->id);
    tx.Commit();
    Reply(res, 0, "", {{"username", account->username}, {"open_id", account->openId}, {"token", token}});
}

void Register(ServerContext& ctx, const FormCheck& f, httplib::Response& res) {
    if (f.appId.empty()) return Reply(res, 1, "参数错误");
    if (!Matches(f.username, IsUserNameChar)) return Reply(res, 3, "用户名须为6到16位字母、数字或下划线");
    if (!Matches(f.password, IsPasswordChar)) return Reply(res, 4, "密码格式不正确");
    std::string passwordHash = HashPassword(f.password);
    auto lock = ctx.db.Lock();
    ServerDb::Transaction tx(ctx.db);
    // Checked under the same lock as the insert, so two requests for one name cannot both find it
    // free. If it is taken, the return leaves without a commit and nothing has been written.
    auto exists = ctx.db.Prepare("SELECT 1 FROM accounts WHERE app_id = ?1 AND username = ?2");
    exists.Bind(1, f.appId).Bind(2, f.username);
    if (exists.Step()) return Reply(res, 5, "用户名已被注册");
    std::string openId = RandomHex(16);
    // visitor_device is NULL, and an SQL "=" does not match NULL, so a visitor login cannot pick
    // up a registered account.
    ctx.db
        .Prepare(
            "INSERT INTO accounts(app_id, username, password_hash, open_id, visitor_device, created) "
            "VALUES(?1, ?2, ?3, ?4, NULL, ?5)")
        .Bind(1, f.appId)
        .Bind(2, f.username)
        .Bind(3, passwordHash)
        .Bind(4, openId)
        .Bind(5, Now())
        .Run();
    std::string token = IssueToken(ctx.db, ctx.db.LastInsertId());
    tx.Commit();
    Reply(res, 0, "", {{"username", f.username}, {"open_id", openId}, {"token", token}});
}

using AccountHandler = void (*)(ServerContext&, const FormCheck&, httplib::Response&);

// The lambda keeps a reference to ctx, which must outlive the server's handling of requests, but
// its own copy of path.
void Route(httplib::Server& server, ServerContext& ctx, const std::string& path, AccountHandler handler) {
    server.Post(path, [&ctx, path, handler](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
        httplib::Params form;
        // Zero means the form was read; any other value serves as both the HTTP status and the
        // "code" in the body.
        if (int refused = ReadForm(ctx, req, reader, form, res)) {
            ctx.Log("POST " + path + " " + std::to_string(refused));
            return SendJson(res, {{"code", refused}, {"msg", RefusalText(refused, true)}, {"data", nullptr}},
                            refused);
        }
        FormCheck f = ReadAccountForm(form);
        if (f.tooLong) {
            ctx.Log("POST " + path + " refused: field too long");
            return Reply(res, 1, "参数错误");
        }
        // A throwing handler has already unwound its lock and transaction when the catch runs, so
        // the store is free again while the error is logged and answered.
        try {
            handler(ctx, f, res);
        } catch (const std::exception& e) {
            ctx.Log("POST " + path + " 500 " + LogSafe(e.what()));
            return SendJson(res, {{"code", 500}, {"msg", "服务器错误"}, {"data", nullptr}}, 500);
        }
        ctx.Log("POST " + path + " " + std::to_string(res.status));
    });
}

// Title and body go into the page as given, so text from users must be escaped by the caller, as
// the user centre does with the name.
void Page(httplib::Response& res, std::string_view title, std::string_view bodyHtml, int status = 200) {
    res.status = status;
    res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + std::string(title) +
                        "</title></head><body>" + std::string(bodyHtml) + "</body></html>",
                    "text/html; charset=utf-8");
}

}  // namespace

void RegisterAccountApi(httplib::Server& server, ServerContext& ctx) {
    Route(server, ctx, "/ucenter/user/login_with_visitor", VisitorLogin);
    Route(server, ctx, "/ucenter/user/login_with_username", UserLogin);
    Route(server, ctx, "/ucenter/user/register_with_username", Register);

    server.Get("/ucenter/user/reset_password.html", [](const httplib::Request&, httplib::Response& res) {
        Page(res, "Reset password",
             "<h1>Reset password</h1><p>Ask the game's support to reset your password.</p>");
    });
    server.Get("/ucenter/user/license.html", [](const httplib::Request&, httplib::Response& res) {
        Page(res, "User agreement",
             "<h1>User agreement</h1><p>Your account keeps your user name and a salted hash of your password "
             "for signing in. Nothing else is collected.</p>");
    });
    // The user centre: shows the account whose token the "data" object carries.
    server.Get("/user/my.html", [&ctx](const httplib::Request& req, httplib::Response& res) {
        // A missing or malformed "data", or a token that is not a string, ends as an empty token,
        // which skips the store and gets the same 403 page as an unknown one.
        auto data = ParseObject(req.get_param_value("data"));
        std::string token = data && (*data)["token"].is_string() ? (*data)["token"].get<std::string>() : "";
        std::string username;
        if (!token.empty()) {
            auto lock = ctx.db.Lock();
            auto st = ctx.db.Prepare(
                "SELECT a.username FROM account_tokens t JOIN accounts a ON a.id = t.account_id WHERE "
                "t.token_hash = ?1");
            st.Bind(1, Sha256Hex(token));
            if (st.Step()) username = st.Text(0);
        }
        // Logs the bare path, since the query string carries the token.
        ctx.Log("GET /user/my.html " + std::string(username.empty() ? "403" : "200"));
        if (username.empty()) return Page(res, "User centre", "<p>Not signed in.</p>", 403);
        Page(res, "User centre", "<h1>User centre</h1><p>Signed in as " + HtmlEscape(username) + "</p>");
    });
}

}  // namespace refserver
