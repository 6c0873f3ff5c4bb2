// The feedback page: GET /feedback?appId=&udid=&uid= lists the player's messages with the replies of
// the game's support (seeing them clears the red point) and offers a form; POST /feedback stores a new
// message. Every value shown is HTML-escaped.
#include <cctype>
#include <ctime>

#include "server/ServerContext.h"

namespace refserver {

namespace {

// Serves a page that works without scripts: both handlers gather the player's ids into a Who,
// check it and use the shared database under its lock. A GET goes through Show, which lists the
// messages, marks the replies as seen and builds the form with the ids in hidden fields. A POST
// reads that form, stores the message and redirects to the GET address, so the new message appears
// through the same path. Database exceptions are caught in the handlers, logged and answered with
// 500.
constexpr size_t kMaxMessage = 2000;
constexpr size_t kMaxId = 128;

// The body goes in as it is, so callers have to escape player data before passing it.
void Page(httplib::Response& res, const std::string& body, int status = 200) {
    res.status = status;
    res.set_content(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Feedback</title></head><body>" + body +
            "</body></html>",
        "text/html; charset=utf-8");
}

// udid may be empty, since messages are looked up by appId and uid alone, but its length is
// limited like the others because it is stored and echoed. Lengths are in bytes.
struct Who {
    std::string appId, udid, uid;
    bool Valid() const {
        return !appId.empty() && !uid.empty() && appId.size() <= kMaxId && udid.size() <= kMaxId &&
               uid.size() <= kMaxId;
    }
};

// Percent-encoding of everything but RFC 3986's unreserved characters.
std::string UrlEncode(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Made unsigned first: a negative char is undefined for isalnum and would give a wrong
        // index into digits. A space (0x20) becomes "%20", and the UTF-8 bytes C3 A9 become
        // "%C3%A9".
        auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[u >> 4]);
            out.push_back(digits[u & 15]);
        }
    }
    return out;
}

std::string Hidden(const char* name, const std::string& value) {
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + HtmlEscape(value) + "\">";
}

void Show(ServerContext& ctx, const Who& who, httplib::Response& res) {
    std::string list;
    {
        // Held over both statements, so no other holder of the lock changes the rows between
        // listing and marking. The block ends before the page is assembled, which keeps the wait
        // for others short.
        auto lock = ctx.db.Lock();
        auto st = ctx.db.Prepare(
            "SELECT message, reply, created FROM feedback WHERE app_id = ?1 AND uid = ?2 ORDER BY id");
        st.Bind(1, who.appId).Bind(2, who.uid);
        while (st.Step()) {
            list += "<li><p class=\"message\">" + HtmlEscape(st.Text(0)) + "</p>";
            // A NULL reply means not answered yet, and the message is then shown alone.
            if (!st.IsNull(1)) list += "<p class=\"reply\">" + HtmlEscape(st.Text(1)) + "</p>";
            list += "</li>";
        }
        // Rows without a reply are left out, so an answer still to come isn't marked as seen in
        // advance.
        ctx.db
            .Prepare(
                "UPDATE feedback SET reply_seen = 1 WHERE app_id = ?1 AND uid = ?2 AND reply IS NOT NULL")
            .Bind(1, who.appId)
            .Bind(2, who.uid)
            .Run();
    }
    // Page is called last, so an exception from the database leaves the response untouched for the
    // handler's 500.
    Page(res, "<h1>Feedback</h1><p>Player " + HtmlEscape(who.uid) + "</p><ul>" + list +
                  "</ul><form method=\"post\" action=\"/feedback\">" + Hidden("appId", who.appId) +
                  Hidden("udid", who.udid) + Hidden("uid", who.uid) +
                  "<textarea name=\"message\" maxlength=\"2000\"></textarea><button "
                  "type=\"submit\">Send</button></form>");
}

}  // namespace

// The handlers keep a reference to ctx, so it has to outlive the server's use of them.
void RegisterFeedbackPage(httplib::Server& server, ServerContext& ctx) {
    server.Get("/feedback", [&ctx](const httplib::Request& req, httplib::Response& res) {
        // A parameter that is absent reads as an empty string, which Valid refuses for appId and
        // uid.
        Who who{req.get_param_value("appId"), req.get_param_value("udid"), req.get_param_value("uid")};
        if (!who.Valid()) {
            ctx.Log("GET /feedback 400");
            return Page(res, "<p>Missing player.</p>", 400);
        }
        try {
            Show(ctx, who, res);
        } catch (const std::exception& e) {
            ctx.Log("GET /feedback 500 " + LogSafe(e.what()));
            return Page(res, "<p>Server error.</p>", 500);
        }
        ctx.Log("GET /feedback 200");
    });
    server.Post("/feedback", [&ctx](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
        httplib::Params form;
        // Any result other than 0 is the HTTP status of the refusal, and the form isn't used then.
        if (int refused = ReadForm(ctx, req, reader, form, res)) {
            ctx.Log("POST /feedback " + std::to_string(refused));
            return Page(res, "<p>" + std::string(RefusalText(refused)) + ".</p>", refused);
        }
        Who who{Field(form, "appId"), Field(form, "udid"), Field(form, "uid")};
        std::string message = Field(form, "message");
        // The ids are checked again, as hidden fields come back from the client and may differ
        // from what Show wrote. The message is measured in bytes, so accented letters count more
        // than once.
        if (!who.Valid() || message.empty() || message.size() > kMaxMessage) {
            ctx.Log("POST /feedback 400");
            return Page(res, "<p>Empty or too long message.</p>", 400);
        }
        try {
            auto lock = ctx.db.Lock();
            ctx.db
                .Prepare(
                    "INSERT INTO feedback(app_id, udid, uid, message, created) VALUES(?1, ?2, ?3, ?4, ?5)")
                .Bind(1, who.appId)
                .Bind(2, who.udid)
                .Bind(3, who.uid)
                .Bind(4, message)
                .Bind(5, static_cast<int64_t>(std::time(nullptr)))
                .Run();
        } catch (const std::exception& e) {
            ctx.Log("POST /feedback 500 " + LogSafe(e.what()));
            return Page(res, "<p>Server error.</p>", 500);
        }
        ctx.Log("POST /feedback 303");
        // 303 makes the browser fetch the page with GET, so reloading it doesn't send the message
        // twice.
        res.status = 303;
        // Encoded because the ids come from the client: a raw "&" would start another parameter,
        // and a line break doesn't belong in a header.
        res.set_header("Location", "/feedback?appId=" + UrlEncode(who.appId) +
                                       "&udid=" + UrlEncode(who.udid) + "&uid=" + UrlEncode(who.uid));
    });
}

}  // namespace refserver
