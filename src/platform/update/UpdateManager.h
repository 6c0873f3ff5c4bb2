// The update check: asks the platform server whether a newer full package or a newer set of content
// patches exists, downloads and verifies patch files into <data>/Update/ (where the resource loader looks
// for replacements first) and keeps an index of the installed patches there (".patchIndex", enciphered
// with the client's DES routine). The listener (the menu) decides what the player sees.
//
// Safety: a patch name that would leave the download folder (absolute, "..", "/" or "\"), that holds a
// control character, or that is one of the folder's own files (the index, the download in progress) is
// refused with a log line. A patch streams to a temporary file in the folder (never into memory, and
// never beyond kMaxPatchBytes), whose MD5 is checked before it is renamed over its name, so nothing
// unchecked ever lands where resources are loaded from. An installed file that fails verification is
// removed and announced again, so it is fetched again. Only files are ever deleted: a delete entry
// naming a folder (or anything else that is not a file) is refused and ends the sequence. Each check
// the menu asks for is followed by at most one re-check, so a server whose set never verifies cannot
// keep the game checking.
//
// One instance for the process (Ins). Answers arrive from eng::Net::Main().Poll(); Update() (once per
// frame) reports download progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/json/Json.h"
#include "engine/net/Net.h"

namespace KaloPlugin::Update {

using Data::Json::JObjectPtr;

enum class UpdateType { NoUpdate = 0, MainPak = 1, Patch = 2 };

struct MainPakIndex {
    int Version = 0;
    std::string URL;
    std::string Info = "默认整包更新公告";
};

struct Patch {
    int Version = 0;
    float Size = 0;
    // Hexadecimal MD5 of the file; empty: the local file of this name is to be deleted.
    std::string MD5;

    bool SameAs(const Patch& other) const;
};

struct PatchIndex {
    int Version = -1;
    int PatchVersion = 0;
    std::string PatchBaseURL;
    std::string PatchInfo = "默认补丁包更新公告";
    // In the order the server listed them.
    std::vector<std::pair<std::string, Patch>> Patches;
    float TotalPatchSize = 0;

    const Patch* Find(std::string_view name) const;
    void Put(const std::string& name, const Patch& patch);
    void Erase(std::string_view name);

    // A patch set of a check answer ("Version", "PatchVersion", "Info", "URL", "Patches"); refused names
    // and malformed entries are left out with a log line.
    static PatchIndex FromAnswer(const JObjectPtr& p);
    // The local index file's object ("Version", "PatchVersion", "PatchBaseURL", "Patches").
    static PatchIndex FromIndex(const JObjectPtr& index);
    JObjectPtr ToIndex() const;
};

// The outcome of checks and downloads, in the order the operations happen.
class IUpdateListener {
  public:
    virtual ~IUpdateListener() = default;
    virtual void OnPassUpdate() = 0;
    virtual void OnFindMainUpdate(const std::string& info) = 0;
    virtual void OnFindPatchUpdate(const std::string& info, float size) = 0;
    virtual void OnPatchDownloadProgress(const std::string& patchName, float currentProgress,
                                         int currentPatch, int totalPatch) = 0;
    virtual void OnPatchDownloadFail(const std::string& error) = 0;
    virtual void OnPatchDownloadFinish() = 0;
    virtual void OnVerifyStart() = 0;
    virtual void OnVerifyFail() = 0;
    virtual void OnVerifySuccess() = 0;
    virtual void OnError(const std::string& error) = 0;
};

class UpdateManager {
  public:
    static constexpr const char* INDEX_FILE_NAME = ".patchIndex";
    // The file a patch streams into until it has been verified.
    static constexpr const char* kDownloadFileName = ".download";
    // A patch file larger than this fails to download instead of filling the disk.
    static constexpr size_t kMaxPatchBytes = 256u << 20;

    static UpdateManager& Ins();

    // Sets the version code and reconciles the local index with it: an index of another version code
    // (the app itself was updated) deletes every downloaded patch file and starts an empty index.
    void Init(int versionCode);
    void CheckUpdate(const std::string& url, JObjectPtr customData,
                     std::shared_ptr<IUpdateListener> listener);
    // Opens the full package's page in the system browser, when a full-package answer is held.
    void GoToMainUpdate();
    // Fetches the announced patches that differ from the installed ones, one after another.
    void GotoPatchUpdate();
    // Download progress of the current file; the frame loop calls it once per frame.
    void Update();

    // The local index's PatchVersion, or -1 without a local index.
    int PatchVersionCode() const;
    int VersionCode() const { return versionCode_; }
    const std::string& CheckUpdateUrl() const { return checkUpdateUrl_; }
    UpdateType LastUpdateType() const { return updateType_; }
    const PatchIndex& LocalIndex() const { return patchIndexLocal_; }
    const std::optional<PatchIndex>& AnnouncedIndex() const { return patchIndexNew_; }
    const std::optional<MainPakIndex>& MainPak() const { return mainPakIndexFromServer_; }
    bool Downloading() const { return download_.has_value(); }
    bool CheckInFlight() const { return check_.Pending(); }

    // Interprets one check answer (also the fuzzing entry).
    void OnCheckAnswer(const eng::HttpResponse& response);

    // A name that stays a plain file name inside the download folder.
    static bool IsSafePatchName(std::string_view name);
    static std::filesystem::path DownloadFolder();
    static std::filesystem::path IndexFile();
    // The base pattern with {0} = the escaped name and {1} = the version.
    static std::string PatchURL(std::string_view base, std::string_view name, int version);

    // Forgets everything and cancels requests (tests).
    void ResetForTest();
    // A smaller cap on each patch file (tests); ResetForTest restores kMaxPatchBytes.
    void SetMaxPatchBytesForTest(size_t bytes) { maxPatchBytes_ = bytes; }

  private:
    struct Download {
        std::vector<std::pair<std::string, Patch>> queue;
        size_t next = 0;
        eng::HttpHandle handle;
        float lastProgress = -1;
    };

    void SendCheck();
    void OnVerify(const PatchIndex& serverSet);
    void FetchNext();
    void OnPatchFetched(const eng::HttpResponse& response);
    void FinishDownloads();
    void FailDownloads(const std::string& error);
    bool WriteIndex();
    void LoadIndex();
    void DeleteDownloadedFiles();
    // Deletes an installed patch file; false (logged) when the name is not a file the game may delete.
    bool RemovePatchFile(const std::string& name);
    static std::filesystem::path DownloadFile();

    int versionCode_ = 0;
    std::string checkUpdateUrl_;
    JObjectPtr customData_;
    std::shared_ptr<IUpdateListener> listener_;
    std::optional<MainPakIndex> mainPakIndexFromServer_;
    std::optional<PatchIndex> patchIndexNew_;
    PatchIndex patchIndexLocal_;
    bool hasLocalIndex_ = false;
    UpdateType updateType_ = UpdateType::NoUpdate;
    eng::HttpHandle check_;
    std::optional<Download> download_;
    // The check after a finished download has gone out since the menu last asked for a check.
    bool rechecked_ = false;
    size_t maxPatchBytes_ = kMaxPatchBytes;
};

}  // namespace KaloPlugin::Update
