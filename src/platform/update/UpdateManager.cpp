/*
 * Keeps a folder of downloaded patches in step with what an update server announces. CheckUpdate
 * posts the installed versions, and OnCheckAnswer sorts the answer: a full package or a patch set
 * is announced to the listener, and "no update" leads to a check of the files on disk.
 * GotoPatchUpdate queues the differences; FetchNext and OnPatchFetched then hand control to each
 * other, one file at a time, until FinishDownloads or FailDownloads ends the sequence.
 * patchIndexLocal_ describes what is installed, patchIndexNew_ what the server last announced.
 * Init has to supply the version code before the first CheckUpdate.
 */
#include "platform/update/UpdateManager.h"

#include <algorithm>
#include <cctype>

#include "client/ConfigCipher.h"
#include "engine/browser/Browser.h"
#include "engine/crypto/Crypto.h"
#include "engine/fs/AtomicFile.h"
#include "engine/fs/Paths.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"
#include "engine/net/PercentEncode.h"
#include "engine/resources/ResourceLoader.h"

namespace KaloPlugin::Update {

using Data::Json::JObject;
namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "[UpdateManager] ";

// Hex digits compare without regard to case, so "0aF" equals "0Af". The casts are needed because
// tolower is undefined for a negative char.
bool SameDigest(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Read in pieces: a patch may be far larger than what should sit in memory.
std::optional<std::string> FileMd5(const fs::path& file) {
    auto digest = eng::crypto::Md5HexOfFile(file.string());
    if (!digest) return std::nullopt;
    return *digest;
}

void ReadPatches(const JObjectPtr& patches, PatchIndex& index) {
    if (!patches) return;
    for (const std::string& name : patches->Keys()) {
        if (!UpdateManager::IsSafePatchName(name)) {
            eng::Log::Warning(std::string(kTag) +
                              "refused a patch name that would leave the download folder");
            continue;
        }
        JObjectPtr entry = (*patches)[name]->GetObject();
        if (!entry) {
            eng::Log::Warning(std::string(kTag) + "skipped a patch entry that is not an object: " + name);
            continue;
        }
        Patch patch;
        patch.Version = entry["Version"]->OptInt(0);
        patch.Size = entry["Size"]->OptFloat(0);
        patch.MD5 = entry["MD5"]->OptString();
        index.Put(name, patch);
    }
    // Summed over the finished index, so a skipped entry adds nothing and a name put twice counts
    // once.
    index.TotalPatchSize = 0;
    for (const auto& [name, patch] : index.Patches) index.TotalPatchSize += patch.Size;
}

}  // namespace

// Size is left out, so an announcement that changes only the size does not cause a new download.
bool Patch::SameAs(const Patch& other) const {
    return Version == other.Version && SameDigest(MD5, other.MD5);
}

const Patch* PatchIndex::Find(std::string_view name) const {
    for (const auto& [key, patch] : Patches)
        if (key == name) return &patch;
    return nullptr;
}

void PatchIndex::Put(const std::string& name, const Patch& patch) {
    for (auto& [key, value] : Patches)
        if (key == name) {
            value = patch;
            return;
        }
    Patches.emplace_back(name, patch);
}

void PatchIndex::Erase(std::string_view name) {
    std::erase_if(Patches, [name](const auto& entry) { return entry.first == name; });
}

// Reads the server's field names ("URL", "Info"), while FromIndex reads those of the stored file
// ("PatchBaseURL"). A missing Version becomes -1 and a missing PatchVersion 0.
PatchIndex PatchIndex::FromAnswer(const JObjectPtr& p) {
    PatchIndex index;
    index.Version = p["Version"]->OptInt(-1);
    index.PatchVersion = p["PatchVersion"]->OptInt(0);
    index.PatchInfo = p["Info"]->OptString("默认补丁包更新公告");
    index.PatchBaseURL = p["URL"]->OptString();
    ReadPatches(p["Patches"]->GetObject(), index);
    return index;
}

PatchIndex PatchIndex::FromIndex(const JObjectPtr& doc) {
    PatchIndex index;
    index.Version = doc["Version"]->OptInt(-1);
    index.PatchVersion = doc["PatchVersion"]->OptInt(0);
    index.PatchBaseURL = doc["PatchBaseURL"]->OptString();
    ReadPatches(doc["Patches"]->GetObject(), index);
    return index;
}

// Writes the keys that FromIndex reads, so the two must change together. PatchInfo and
// TotalPatchSize are not stored; the total is summed again on reading.
JObjectPtr PatchIndex::ToIndex() const {
    JObjectPtr doc = JObject::New();
    doc->Add("Version", Version);
    doc->Add("PatchVersion", PatchVersion);
    doc->Add("PatchBaseURL", PatchBaseURL);
    JObjectPtr patches = JObject::New();
    for (const auto& [name, patch] : Patches) {
        JObjectPtr entry = JObject::New();
        entry->Add("Version", patch.Version);
        entry->Add("Size", patch.Size);
        entry->Add("MD5", patch.MD5);
        patches->Add(name, entry);
    }
    doc->Add("Patches", patches);
    return doc;
}

UpdateManager& UpdateManager::Ins() {
    static UpdateManager instance;
    return instance;
}

// A patch name is joined to the download folder as it stands, so separators and the dot names are
// refused. So are the manager's own two files there: a patch named like the index would overwrite
// the record of what is installed.
bool UpdateManager::IsSafePatchName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name == INDEX_FILE_NAME || name == kDownloadFileName)
        return false;
    for (char c : name) {
        const auto code = static_cast<unsigned char>(c);
        // Control characters would forge log lines and terminal output wherever the name is shown.
        if (c == '/' || c == '\\' || code < 0x20 || code == 0x7f) return false;
    }
    return true;
}

fs::path UpdateManager::DownloadFolder() {
    return eng::Paths::DataDir() / "Update";
}

fs::path UpdateManager::IndexFile() {
    return DownloadFolder() / INDEX_FILE_NAME;
}

fs::path UpdateManager::DownloadFile() {
    return DownloadFolder() / kDownloadFileName;
}

// Fills {0} with the encoded name and {1} with the version: base "p/{0}?v={1}", name "a.pak" and
// version 7 give "p/a.pak?v=7". Inserted text is not scanned again. Adding 2 to i, with the loop's
// own step, passes the three characters of a mark, and near the end substr returns fewer
// characters, which match neither mark.
std::string UpdateManager::PatchURL(std::string_view base, std::string_view name, int version) {
    std::string url;
    for (size_t i = 0; i < base.size(); ++i) {
        if (base.substr(i, 3) == "{0}") {
            url += eng::PercentEncode(name);
            i += 2;
        } else if (base.substr(i, 3) == "{1}") {
            url += std::to_string(version);
            i += 2;
        } else {
            url.push_back(base[i]);
        }
    }
    return url;
}

// -1 tells a game without a stored index from one whose index is at patch version 0.
int UpdateManager::PatchVersionCode() const {
    return hasLocalIndex_ ? patchIndexLocal_.PatchVersion : -1;
}

// Starts from an empty index, so each early return leaves that state with hasLocalIndex_ false. A
// missing file is normal before the first patch and is not logged.
void UpdateManager::LoadIndex() {
    patchIndexLocal_ = PatchIndex{};
    hasLocalIndex_ = false;
    eng::ReadOutcome read = eng::ReadWholeFile(IndexFile());
    if (read.status == eng::ReadStatus::Missing) return;
    if (read.status != eng::ReadStatus::Ok) {
        eng::Log::Warning(std::string(kTag) + "the patch index cannot be read: " + read.error);
        return;
    }
    auto plain = GameClient::ConfigCipher::Decrypt(read.bytes);
    JObjectPtr doc = plain.text ? JObject::OptParse(*plain.text, nullptr) : nullptr;
    if (!doc) {
        eng::Log::Warning(std::string(kTag) + "the patch index is unreadable; starting from an empty one");
        return;
    }
    patchIndexLocal_ = PatchIndex::FromIndex(doc);
    hasLocalIndex_ = true;
}

// After a failure the index in memory keeps its changes although they were not saved; the next
// successful call writes them, because the whole index is written each time.
bool UpdateManager::WriteIndex() {
    auto cipher = GameClient::ConfigCipher::Encrypt(patchIndexLocal_.ToIndex()->ToString());
    if (!cipher.text) {
        eng::Log::Error(std::string(kTag) + "the patch index cannot be enciphered: " + cipher.error);
        return false;
    }
    eng::FileResult written = eng::AtomicFile::Write(IndexFile(), *cipher.text);
    if (!written) {
        eng::Log::Error(std::string(kTag) + "the patch index cannot be written: " + written.error);
        return false;
    }
    hasLocalIndex_ = true;
    return true;
}

void UpdateManager::DeleteDownloadedFiles() {
    std::error_code ec;
    // With ec, a missing folder gives an empty loop instead of an exception. The index file lies
    // in this folder too and goes with the patches; subfolders stay.
    for (const auto& entry : fs::directory_iterator(DownloadFolder(), ec)) {
        std::error_code removeError;
        if (entry.is_regular_file(removeError)) fs::remove(entry.path(), removeError);
    }
    eng::resources::ClearReplacementCache();
}

// An absent file counts as removed, so repeating a deletion does no harm. symlink_status looks at
// the link itself, so a link is found even when it points nowhere, and removing it leaves its
// target alone.
bool UpdateManager::RemovePatchFile(const std::string& name) {
    const fs::path file = DownloadFolder() / name;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (!fs::exists(status)) return true;
    if (!fs::is_regular_file(status) && !fs::is_symlink(status)) {
        eng::Log::Warning(std::string(kTag) + "refused to delete " + name + ": it is not a file");
        return false;
    }
    if (!fs::remove(file, ec)) {
        eng::Log::Warning(std::string(kTag) + "cannot delete " + name + ": " + ec.message());
        return false;
    }
    return true;
}

void UpdateManager::Init(int versionCode) {
    versionCode_ = versionCode;
    // A download cut short by the end of the process is never finished; it starts over when asked again.
    std::error_code ec;
    // CheckUpdate also comes through here, so the partial file is kept while a running sequence
    // may still be writing it.
    if (!download_) fs::remove(DownloadFile(), ec);
    LoadIndex();
    // An index is bound to one version code: one stored under 41 and found by version 42 is
    // dropped together with its files.
    if (hasLocalIndex_ && patchIndexLocal_.Version != versionCode) {
        eng::Log::Info(std::string(kTag) + "the game was updated; downloaded patches are removed");
        DeleteDownloadedFiles();
        patchIndexLocal_ = PatchIndex{};
        hasLocalIndex_ = false;
    }
}

void UpdateManager::CheckUpdate(const std::string& url, JObjectPtr customData,
                                std::shared_ptr<IUpdateListener> listener) {
    checkUpdateUrl_ = url;
    customData_ = std::move(customData);
    listener_ = std::move(listener);
    // Allows one automatic check after the downloads that follow this one (see FinishDownloads).
    // Init then reads the index from disk again, so the check reports the stored state.
    rechecked_ = false;
    Init(versionCode_);
    SendCheck();
}

void UpdateManager::SendCheck() {
    JObjectPtr p = JObject::New();
    p->Add("version", versionCode_);
    p->Add("patchVersion", patchIndexLocal_.PatchVersion);
    if (customData_)
        for (const auto& member : *customData_) p->Add(member->Name(), member);
    eng::HttpRequest request = eng::HttpRequest::PostForm(checkUpdateUrl_, {{"P", p->ToString()}});
    request.maxBodyBytes = 1u << 20;
    check_ = eng::Net::Main().Send(std::move(request), [this](const eng::HttpResponse& response) {
        check_.Detach();
        OnCheckAnswer(response);
    });
}

void UpdateManager::OnCheckAnswer(const eng::HttpResponse& response) {
    auto error = [this](const std::string& text) {
        if (listener_) listener_->OnError(text);
    };
    if (!response.ok) return error(response.errorText.empty() ? "Transport error" : response.errorText);
    JObjectPtr body = JObject::OptParse(response.body, nullptr);
    // Tested before the status, so an HTTP 500 answer that carries an "E" text reports that text
    // and not just "HTTP 500".
    if (body && body["E"]->IsString()) return error(body["E"]->AsString());
    if (!response.IsSuccess()) return error("HTTP " + std::to_string(response.status));
    if (!body) return error("the answer is not a JSON object");
    JObjectPtr p = body["P"]->GetObject();
    if (!p) return error("the answer has no update information");

    int type = p["Type"]->OptInt(0);
    switch (type) {
        case static_cast<int>(UpdateType::NoUpdate):
            updateType_ = UpdateType::NoUpdate;
            // The answer's set lists what should be installed, and the files are compared with it.
            // It is stored first because GotoPatchUpdate takes its queue from patchIndexNew_ if a
            // file turns out to be damaged.
            patchIndexNew_ = PatchIndex::FromAnswer(p);
            OnVerify(*patchIndexNew_);
            break;
        case static_cast<int>(UpdateType::MainPak): {
            updateType_ = UpdateType::MainPak;
            MainPakIndex main;
            main.Version = p["Version"]->OptInt(0);
            main.URL = p["URL"]->OptString();
            main.Info = p["Info"]->OptString("默认整包更新公告");
            mainPakIndexFromServer_ = main;
            if (listener_) listener_->OnFindMainUpdate(main.Info);
            break;
        }
        case static_cast<int>(UpdateType::Patch):
            updateType_ = UpdateType::Patch;
            patchIndexNew_ = PatchIndex::FromAnswer(p);
            if (listener_)
                listener_->OnFindPatchUpdate(patchIndexNew_->PatchInfo, patchIndexNew_->TotalPatchSize);
            break;
        default:
            break;
    }
}

void UpdateManager::OnVerify(const PatchIndex& serverSet) {
    if (listener_) listener_->OnVerifyStart();
    std::vector<std::string> bad;
    float badSize = 0;
    for (const auto& [name, patch] : serverSet.Patches) {
        fs::path file = DownloadFolder() / name;
        std::error_code ec;
        // An entry without an MD5 stands for a deletion, so it is good when the file is absent.
        // For the others, a file that cannot be read gives an empty digest, which cannot equal a
        // non-empty one.
        bool good =
            patch.MD5.empty() ? !fs::exists(file, ec) : SameDigest(FileMd5(file).value_or(""), patch.MD5);
        if (good) continue;
        bad.push_back(name);
        badSize += patch.Size;
    }
    if (bad.empty()) {
        if (listener_) listener_->OnVerifySuccess();
        if (listener_) listener_->OnPassUpdate();
        return;
    }
    // A damaged file must not stay where resources are loaded from; it is fetched again.
    for (const auto& name : bad) {
        eng::Log::Warning(std::string(kTag) + "patch failed verification: " + name);
        RemovePatchFile(name);
        // The entry has to go as well, or GotoPatchUpdate would find the same version and digest
        // installed and not queue the file. This comes before the listener is told, since it may
        // start the download from within OnFindPatchUpdate.
        patchIndexLocal_.Erase(name);
    }
    WriteIndex();
    eng::resources::ClearReplacementCache();
    if (listener_) listener_->OnFindPatchUpdate(serverSet.PatchInfo, badSize);
    if (listener_) listener_->OnVerifyFail();
}

void UpdateManager::GoToMainUpdate() {
    if (!mainPakIndexFromServer_) return;
    eng::Browser::System().Open(mainPakIndexFromServer_->URL);
}

void UpdateManager::GotoPatchUpdate() {
    if (!patchIndexNew_) {
        eng::Log::Warning(std::string(kTag) + "no patch set has been announced");
        return;
    }
    if (download_) return;  // a sequence is already running; it ends with a new check
    Download download;
    bool nothingInstalled = patchIndexLocal_.Patches.empty();
    // With a at version 1 and b at version 2 installed, a set of a at version 2, an unchanged b
    // and c without an MD5 queues a, and c only if it is installed or its file exists. Installed
    // patches that the set does not name are left alone.
    for (const auto& [name, patch] : patchIndexNew_->Patches) {
        const Patch* installed = patchIndexLocal_.Find(name);
        if (patch.MD5.empty()) {
            std::error_code ec;
            if (installed || fs::exists(DownloadFolder() / name, ec))
                download.queue.emplace_back(name, patch);
            continue;
        }
        if (nothingInstalled || !installed || !installed->SameAs(patch))
            download.queue.emplace_back(name, patch);
    }
    // A server that keeps announcing what is installed would otherwise be asked again and again.
    if (download.queue.empty() && patchIndexNew_->PatchVersion == patchIndexLocal_.PatchVersion) {
        eng::Log::Info(std::string(kTag) + "the announced patch set is already installed");
        return;
    }
    // An empty queue with a new patch version gets here too; FetchNext then goes straight to
    // FinishDownloads, which records that version.
    download_ = std::move(download);
    FetchNext();
}

void UpdateManager::FetchNext() {
    // Needs a running sequence. FinishDownloads and FailDownloads reset download_ and with it what
    // d refers to, so this method returns as soon as it has called either.
    Download& d = *download_;
    // Deletions need no request, so a run of them is worked off here before the next fetch. Each
    // one is taken out of the stored index at once.
    while (d.next < d.queue.size() && d.queue[d.next].second.MD5.empty()) {
        const std::string name = d.queue[d.next].first;
        if (!RemovePatchFile(name)) return FailDownloads("cannot delete " + name);
        patchIndexLocal_.Erase(name);
        WriteIndex();
        ++d.next;
    }
    if (d.next >= d.queue.size()) return FinishDownloads();

    const auto& [name, patch] = d.queue[d.next];
    std::error_code ec;
    fs::create_directories(DownloadFolder(), ec);
    eng::HttpRequest request =
        eng::HttpRequest::Get(PatchURL(patchIndexNew_->PatchBaseURL, name, patch.Version));
    request.maxBodyBytes = maxPatchBytes_;
    request.bodyFile = DownloadFile();
    // The file is checked against its MD5, so it may come from wherever the patch server sends it.
    request.redirects = eng::HttpRequest::Redirects::AnyOrigin;
    // Lies below any real fraction, so Update reports even a progress of 0 once for each file.
    d.lastProgress = -1;
    d.handle = eng::Net::Main().Send(std::move(request),
                                     [this](const eng::HttpResponse& response) { OnPatchFetched(response); });
}

void UpdateManager::Update() {
    if (!download_ || !download_->handle.Pending() || !listener_) return;
    Download& d = *download_;
    eng::HttpProgress progress = d.handle.Progress();
    // 512 of 2048 bytes give 0.25, and an unknown total counts as 0. Files are numbered from 1 for
    // the listener: d.next at 1 in a queue of three is reported as 2 of 3.
    float fraction = progress.total > 0 ? static_cast<float>(progress.received) / progress.total : 0.0f;
    if (fraction == d.lastProgress) return;
    d.lastProgress = fraction;
    listener_->OnPatchDownloadProgress(d.queue[d.next].first, fraction, static_cast<int>(d.next) + 1,
                                       static_cast<int>(d.queue.size()));
}

void UpdateManager::OnPatchFetched(const eng::HttpResponse& response) {
    Download& d = *download_;
    d.handle.Detach();
    const auto [name, patch] = d.queue[d.next];
    if (!response.ok)
        return FailDownloads(response.errorText.empty() ? "Transport error" : response.errorText);
    if (!response.IsSuccess())
        return FailDownloads("HTTP " + std::to_string(response.status) + " for " + name);
    // Checked while the file still has its temporary name, so a damaged download does not replace
    // a patch that is already installed.
    auto digest = FileMd5(DownloadFile());
    if (!digest || !SameDigest(*digest, patch.MD5)) {
        eng::Log::Warning(std::string(kTag) + "downloaded patch does not match its MD5: " + name);
        return FailDownloads("MD5 mismatch for " + name);
    }
    eng::FileResult written = eng::AtomicFile::Replace(DownloadFile(), DownloadFolder() / name);
    if (!written) return FailDownloads("cannot write " + name + ": " + written.error);
    if (listener_)
        listener_->OnPatchDownloadProgress(name, 1.0f, static_cast<int>(d.next) + 1,
                                           static_cast<int>(d.queue.size()));
    // The entries belong to this version code from the first one on, so a later start keeps them.
    patchIndexLocal_.Version = versionCode_;
    patchIndexLocal_.Put(name, patch);
    WriteIndex();
    ++d.next;
    FetchNext();
}

void UpdateManager::FinishDownloads() {
    download_.reset();
    patchIndexLocal_.Version = versionCode_;
    // Moves only after the whole queue is done. A sequence that stops halfway still reports the
    // old patch version at the next check, so the server can announce the set again.
    patchIndexLocal_.PatchVersion = patchIndexNew_->PatchVersion;
    patchIndexLocal_.PatchBaseURL = patchIndexNew_->PatchBaseURL;
    WriteIndex();
    eng::resources::ClearReplacementCache();
    if (listener_) listener_->OnPatchDownloadFinish();
    if (rechecked_) {
        eng::Log::Warning(std::string(kTag) +
                          "the patch set was fetched again right after its check; no further check until the "
                          "next one the game asks for");
        return;
    }
    // Set before the check goes out. If its answer leads to another download, the next pass
    // through here stops above instead of checking and fetching in a circle.
    rechecked_ = true;
    SendCheck();
}

// Patches installed before the failure stay on disk and in the index: when the second of three
// downloads fails, the next GotoPatchUpdate for the same set queues only the last two.
void UpdateManager::FailDownloads(const std::string& error) {
    download_.reset();
    std::error_code ec;
    fs::remove(DownloadFile(), ec);
    eng::resources::ClearReplacementCache();
    eng::Log::Warning(std::string(kTag) + "patch download failed: " + error);
    if (listener_) listener_->OnPatchDownloadFail(error);
}

void UpdateManager::ResetForTest() {
    // Requests are cancelled before the state is replaced, because their callbacks work on this
    // same object and expect the download they were started for.
    check_.Cancel();
    if (download_) {
        download_->handle.Cancel();
        std::error_code ec;
        fs::remove(DownloadFile(), ec);
    }
    *this = UpdateManager{};
}

}  // namespace KaloPlugin::Update
