/*
 * Carries a request from raw body to answer: ReadForm turns a POST body into fields, Field and
 * ParseObject get the JSON object out of one, and SendJson writes the reply. A nonzero ReadForm
 * result is the status to refuse with, and RefusalText words it. The text and JSON helpers keep no
 * state; the options and the log mutex come from the ServerContext passed in.
 */
#include "server/ServerContext.h"

#include <cstdio>

namespace refserver {

std::filesystem::path PatchStore(const ServerOptions& options) {
    if (!options.patchDir.empty()) return options.patchDir;
    auto store = options.dbFile;
    // Appending with += stays in the same file name, so data/ref.db becomes data/ref.db.patches;
    // the / operator would name a folder below the database file instead.
    store += ".patches";
    return store;
}

void ServerContext::Log(std::string_view line) {
    if (options.quiet) return;
    // Held while the sink runs too, so lines from different workers do not mix. A sink that called
    // Log again would block on this mutex.
    std::lock_guard lock(logMutex);
    if (options.logSink) return options.logSink(line);
    std::fprintf(stderr, "[server] %.*s\n", static_cast<int>(line.size()), line.data());
}

int ReadForm(ServerContext& ctx, const httplib::Request& req, const httplib::ContentReader& reader,
             httplib::Params& form, httplib::Response& res) {
    if (req.is_multipart_form_data()) {
        GuardedHttpServer::CloseAfterAnswer(res);
        return 400;
    }
    std::string body;
    bool tooLarge = false;
    // The reader fails by itself past the server's payload limit; the count here keeps the same limit
    // for bodies without a length.
    bool complete = reader([&](const char* data, size_t length) {
        // Tested before appending, so body never outgrows the limit: with a limit of 100 and 90
        // bytes held, a chunk of 10 still fits and one of 11 stops the read.
        if (body.size() + length > ctx.options.maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    if (tooLarge || !complete) {
        GuardedHttpServer::CloseAfterAnswer(res);
        // A reader that gives up because of the declared length leaves tooLarge false, so the
        // header is compared as well; this tells 413 from a body cut short, 408.
        return tooLarge || req.get_header_value<uint64_t>("Content-Length") > ctx.options.maxBodyBytes ? 413
                                                                                                       : 408;
    }
    // Only form bodies carry fields; anything else reads as an empty form.
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        httplib::detail::parse_query_text(body, form);
    return 0;
}

std::string_view RefusalText(int status, bool chinese) {
    switch (status) {
        case 413:
            return chinese ? "请求过大" : "Request too large";
        case 400:
            return chinese ? "请求格式错误" : "Not a web form";
        default:
            return chinese ? "请求不完整" : "Request incomplete";
    }
}

std::string Field(const httplib::Params& form, const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
}

// Counts open brackets in one pass, skipping those inside strings, where a backslash shields the
// next character. With maxDepth 2, [[1]] passes and [[[1]]] stops at the third bracket. Whether
// brackets pair up is left to the parser.
bool DepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

std::optional<Json> ParseObject(std::string_view text) {
    if (!DepthWithin(text, kMaxJsonDepth)) return std::nullopt;
    // The last argument turns parse errors into a discarded value instead of an exception.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

void SendJson(httplib::Response& res, const Json& body, int status) {
    res.status = status;
    // Invalid UTF-8 from outside text is replaced rather than failing the answer.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string LogSafe(std::string_view text) {
    std::string out;
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    for (char c : text.substr(0, 40)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    return out;
}

bool IsSafePatchName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace refserver
