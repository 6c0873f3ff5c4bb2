// What every route of the reference server shares: the store, the options, the public address, the
// request log, and the small helpers for forms, JSON answers and HTML text.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/GuardedHttpServer.h"
#include "server/RateLimiter.h"
#include "server/ServerDb.h"

namespace refserver {

using Json = nlohmann::json;

struct ServerOptions {
    std::filesystem::path dbFile;
    // Where patch files live; empty: "<db file>.patches" beside the database.
    std::filesystem::path patchDir;
    // The address clients reach this server at (patch download addresses); empty: http://host:port.
    std::string publicUrl;
    // Request bodies longer than this are refused with 413.
    size_t maxBodyBytes = 1u << 20;
    // How long an idle kept-alive connection stays open.
    int keepAliveSeconds = 5;
    // Whole-request deadline and connection caps (per client address and in all).
    ConnectionLimits connections;
    // Client.Report: the longest record stored, the longest parameters read, and how many reports one
    // device may send a minute. Beyond these a record is skipped, a report refused.
    size_t maxRecordBytes = 4096;
    size_t maxReportBytes = 256u << 10;
    int reportsPerMinute = 30;
    // Client.UseRedeemCode attempts one device may make a minute.
    int redeemAttemptsPerMinute = 10;
    // The store's quota (bytes in use); reports beyond it push the oldest report records out.
    int64_t storeQuotaBytes = int64_t{256} << 20;
    // No request log lines.
    bool quiet = false;
    // Receives the request log lines instead of standard error (tests).
    std::function<void(std::string_view)> logSink;
};

// Nesting deeper than this is refused before parsing (records are stored and written back out).
constexpr int kMaxJsonDepth = 32;

std::filesystem::path PatchStore(const ServerOptions& options);

struct ServerContext {
    ServerContext(ServerOptions opts, ServerDb& store)
        : options(std::move(opts)),
          db(store),
          publicUrl(options.publicUrl),
          reportLimit(options.reportsPerMinute),
          redeemLimit(options.redeemAttemptsPerMinute) {}

    ServerOptions options;
    ServerDb& db;
    std::string publicUrl;
    std::mutex logMutex;
    // Per device: Client.Report requests and Client.UseRedeemCode attempts.
    RateLimiter reportLimit, redeemLimit;

    // One line per request; callers pass only what is safe to keep (never bodies, passwords or tokens).
    void Log(std::string_view line);
};

// Reads a POST body as a web form, at most options.maxBodyBytes long. 0 when read; otherwise the
// status to refuse it with: 413 too long, 400 a multipart body (nothing here takes uploads), 408 a
// body that did not arrive whole. A refused body is left unread, so its connection closes after the
// answer instead of reading the rest as the next request.
int ReadForm(ServerContext& ctx, const httplib::Request& req, const httplib::ContentReader& reader,
             httplib::Params& form, httplib::Response& res);
// The reason of a ReadForm refusal, in English or (for the account and ad services) in Chinese.
std::string_view RefusalText(int status, bool chinese = false);
std::string Field(const httplib::Params& form, const std::string& name);

// The JSON object of `text`, or nothing when it is not one (or nests too deep).
std::optional<Json> ParseObject(std::string_view text);
bool DepthWithin(std::string_view text, int maxDepth);

void SendJson(httplib::Response& res, const Json& body, int status = 200);
std::string HtmlEscape(std::string_view text);
// Printable ASCII only, at most 40 characters: outside text shown in a log line.
std::string LogSafe(std::string_view text);

void RegisterPlatformApi(httplib::Server& server, ServerContext& ctx);
void RegisterAccountApi(httplib::Server& server, ServerContext& ctx);
void RegisterPromoAdApi(httplib::Server& server, ServerContext& ctx);
void RegisterUpdateApi(httplib::Server& server, ServerContext& ctx);
void RegisterFeedbackPage(httplib::Server& server, ServerContext& ctx);

// A patch name that stays inside its folder: a plain file name without separators or dot names.
bool IsSafePatchName(std::string_view name);

}  // namespace refserver
