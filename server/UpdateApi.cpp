// The update check (POST /api/update/check, form field "P" = {"version", "patchVersion", ...}) and the
// patch files it announces (GET /patches/<version>/<file version>/<name>).
//
// Answer "P": {"Type": 1, "Version", "Info", "URL"} when a newer full package exists; otherwise the
// newest patch set of the client's version, {"Type": 2 or 0, "Version", "PatchVersion", "Info", "URL",
// "Patches": {name: {"Version", "Size", "MD5"}}}: 2 when it is newer than the client's, 0 (verify what
// you have) when not. "URL" is the download pattern with {0} = name and {1} = the file's "Version";
// "Size" is in bytes; an empty "MD5" asks the client to delete its file of that name.
#include <fstream>
#include <sstream>

#include "server/ServerContext.h"

namespace refserver {

namespace {

// Builds the announcement of one patch set, without "Type", which Check adds because it depends on
// the client's version. The caller holds the database lock.
Json PatchSet(ServerContext& ctx, int64_t version, int64_t patchVersion, const std::string& info) {
    Json patches = Json::object();
    auto files = ctx.db.Prepare(
        "SELECT name, file_version, size, md5 FROM patch_files WHERE version = ?1 AND patch_version = ?2 "
        "ORDER BY name");
    files.Bind(1, version).Bind(2, patchVersion);
    // Names are unique within a set by the table's primary key, so no row overwrites another.
    while (files.Step())
        patches[files.Text(0)] = {{"Version", files.Int(1)}, {"Size", files.Int(2)}, {"MD5", files.Text(3)}};
    // Only the package version is filled into the URL; {1} and {0} stay for the client to replace.
    // For version 12 the path is /patches/12/{1}/{0}, the shape the GET route below matches.
    return {{"Version", version},
            {"PatchVersion", patchVersion},
            {"Info", info},
            {"URL", ctx.publicUrl + "/patches/" + std::to_string(version) + "/{1}/{0}"},
            {"Patches", patches}};
}

// Decides the answer in order: a newer full package wins over any patch set, and the highest one
// is offered directly, so a client at 3 with packages 4 and 5 is sent to 5. Only without one are
// the patch sets of the client's own version looked at. Call with the database lock held.
Json Check(ServerContext& ctx, int64_t version, int64_t patchVersion) {
    auto main = ctx.db.Prepare(
        "SELECT version, url, info FROM main_packages WHERE version > ?1 ORDER BY version DESC LIMIT 1");
    main.Bind(1, version);
    if (main.Step())
        return {{"Type", 1}, {"Version", main.Int(0)}, {"URL", main.Text(1)}, {"Info", main.Text(2)}};

    auto latest = ctx.db.Prepare(
        "SELECT patch_version, info FROM patch_sets WHERE version = ?1 ORDER BY patch_version DESC LIMIT 1");
    latest.Bind(1, version);
    if (!latest.Step()) {
        // No patch set was published for this version, so the client gets the same fields as usual
        // with nothing to fetch.
        Json none = {{"Version", version},
                     {"PatchVersion", 0},
                     {"Info", ""},
                     {"URL", ""},
                     {"Patches", Json::object()}};
        none["Type"] = 0;
        return none;
    }
    Json set = PatchSet(ctx, version, latest.Int(0), latest.Text(1));
    // With set 7 as the newest, a client at 5 gets 2, while clients at 7 or even 9 get 0. The row
    // is still readable here because PatchSet steps a statement of its own.
    set["Type"] = latest.Int(0) > patchVersion ? 2 : 0;
    return set;
}

// Resolves links and dot parts of both paths, then compares them part by part, so /data/store2
// does not count as inside /data/store as a text prefix would. The folder itself is not inside,
// and a path that cannot be resolved counts as outside. The file need not exist.
bool WithinFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    auto target = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto [rootEnd, _] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end() && target != root;
}

}  // namespace

// Both handlers keep a reference to ctx, which must therefore outlive the server.
void RegisterUpdateApi(httplib::Server& server, ServerContext& ctx) {
    server.Post("/api/update/check", [&ctx](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
        httplib::Params form;
        if (int refused = ReadForm(ctx, req, reader, form, res)) {
            ctx.Log("POST /api/update/check " + std::to_string(refused));
            return SendJson(res, {{"E", RefusalText(refused)}}, refused);
        }
        auto p = ParseObject(Field(form, "P"));
        // Indexing adds a null entry when "version" is missing, so an absent version and one of
        // the wrong type fail the same test. This refusal goes out with status 200, its reason in
        // "E".
        if (!p || !(*p)["version"].is_number_integer()) {
            ctx.Log("POST /api/update/check refused: bad P");
            return SendJson(res, {{"E", "Bad parameters: version"}});
        }
        int64_t version = (*p)["version"].get<int64_t>();
        // An absent or non-integer patchVersion counts as 0, so any set numbered above 0 is
        // announced as new.
        int64_t patchVersion = 0;
        if (auto it = p->find("patchVersion"); it != p->end() && it->is_number_integer())
            patchVersion = it->get<int64_t>();
        try {
            // Held until the answer is written, log line included, so a log sink must not take the
            // database lock itself.
            auto lock = ctx.db.Lock();
            Json answer = Check(ctx, version, patchVersion);
            ctx.Log("POST /api/update/check 200 Type=" + std::to_string(answer["Type"].get<int>()));
            SendJson(res, {{"P", answer}});
        } catch (const std::exception& e) {
            ctx.Log("POST /api/update/check 500 " + LogSafe(e.what()));
            SendJson(res, {{"E", "Server error"}}, 500);
        }
    });

    // At most nine digits per number keeps std::stoll below from overflowing, and leaves digits
    // only in those two folder names.
    server.Get(R"(/patches/(\d{1,9})/(\d{1,9})/([^/]+))",
               [&ctx](const httplib::Request& req, httplib::Response& res) {
                   std::string version = req.matches[1], fileVersion = req.matches[2], name = req.matches[3];
                   // Checked before the name becomes part of a path.
                   if (!IsSafePatchName(name)) {
                       ctx.Log("GET /patches 400 unsafe name");
                       res.status = 400;
                       return;
                   }
                   // The inner block ends the statement and then the lock before the file is read,
                   // so a slow disk does not hold up other database work.
                   bool known = false;
                   {
                       auto lock = ctx.db.Lock();
                       // Looks up the file's own version, not the patch set's, as several sets may
                       // list the same file.
                       auto st = ctx.db.Prepare(
                           "SELECT 1 FROM patch_files WHERE version = ?1 AND file_version = ?2 AND name = ?3 "
                           "AND md5 <> ''");
                       st.Bind(1, static_cast<int64_t>(std::stoll(version)))
                           .Bind(2, static_cast<int64_t>(std::stoll(fileVersion)))
                           .Bind(3, name);
                       known = st.Step();
                   }
                   auto store = PatchStore(ctx.options);
                   auto file = store / version / fileVersion / name;
                   std::ifstream in(file, std::ios::binary);
                   // A file must be listed in the database, lie inside the store and open for
                   // reading; a failure of any of these gives the same 404.
                   if (!known || !WithinFolder(store, file) || !in) {
                       ctx.Log("GET /patches 404");
                       res.status = 404;
                       return;
                   }
                   std::ostringstream bytes;
                   // The whole file is held in memory before it is sent.
                   bytes << in.rdbuf();
                   ctx.Log("GET /patches 200");
                   res.set_content(bytes.str(), "application/octet-stream");
               });
}

}  // namespace refserver
