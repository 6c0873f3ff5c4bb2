#include "platform/promo/ZunoAdInfo.h"

#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/fs/AtomicFile.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/qr/QrPicture.h"
#include "engine/resources/ResourcePaths.h"
#include "platform/ads/AdUtility.h"
#include "platform/login/HttpManager.h"
#include "platform/promo/ZunoAds.h"

namespace GameClient {

using KaloPlugin::Data::Json::JKind;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JTokenPtr;

namespace {

// Outside text in a log line: printable ASCII, at most 40 characters.
std::string LogSafe(std::string_view text) {
    std::string out;
    // Line breaks also become '?', so the text stays within its log line.
    for (char c : text.substr(0, 40)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    return out;
}

// The id names the cache file, so only a plain integer will do (no text, no fraction).
int ReadId(const JTokenPtr& token) {
    const JKind kind = token->Kind();
    if (kind == JKind::Int || kind == JKind::Long) {
        const int64_t id = token->AsLong();
        // Checked in 64 bits before narrowing: 4294967297 cut to 32 bits would become 1 and share
        // the id of another advert.
        if (id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max())
            return static_cast<int>(id);
    }
    eng::Log::Error("[ZunoAds] ad id refused: " + LogSafe(token->ToString()));
    throw std::runtime_error("ad id refused");
}

// A cache file name that stays in its folder (it is made of digits and '-', but it is checked anyway).
bool IsPlainName(const std::string& name) {
    return eng::resources::IsContainedPath(name) && name.find('/') == std::string::npos;
}

std::optional<eng::Image> DecodeFile(const std::filesystem::path& file, std::string& error) {
    std::optional<eng::Image> picture = eng::Image::Load(file);
    if (!picture || picture->Empty()) {
        error = "not a picture";
        return std::nullopt;
    }
    // The limit itself is allowed: a side of 4096 passes, 4097 is refused.
    if (picture->width > ZunoAdInfo::kMaxPictureSide || picture->height > ZunoAdInfo::kMaxPictureSide) {
        error = "picture too large";
        return std::nullopt;
    }
    return picture;
}

// The image decoder reads files: the bytes are decoded from a scratch file beside the cache file.
std::optional<eng::Image> DecodeBytes(const std::string& bytes, const std::filesystem::path& besides,
                                      std::string& error) {
    // The suffix is added to the whole file name, so the scratch file lies in the cache folder but
    // never under the cache file's own name.
    std::filesystem::path scratch = besides;
    scratch += ".part";
    // A failure here is not reported on its own; it shows as a failed write below.
    std::error_code ec;
    std::filesystem::create_directories(scratch.parent_path(), ec);
    {
        // The inner block closes the stream before DecodeFile opens the same file, so that
        // buffered bytes have been written out by then.
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + scratch.filename().string();
            std::filesystem::remove(scratch, ec);
            return std::nullopt;
        }
    }
    std::optional<eng::Image> picture = DecodeFile(scratch, error);
    std::filesystem::remove(scratch, ec);
    return picture;
}

}  // namespace

ZunoAdInfo::ZunoAdInfo(const JObjectPtr& json) {
    if (!json) throw std::runtime_error("ad is not an object");
    ID = ReadId((*json)["id"]);
    ADType = static_cast<ZunoAdType>((*json)["type"]->AsInt());
    ADUrl = (*json)["url"]->AsString();
    ImageUrl = (*json)["img"]->AsString();
    IsRewarded = (*json)["rewarded"]->OptBool(false);
    texturePath = (eng::Paths::DataDir() / kImageFolder).string() + "/" + std::to_string(ID);
}

std::shared_ptr<ZunoAdInfo> ZunoAdInfo::FromJson(const JObjectPtr& json) {
    return std::make_shared<ZunoAdInfo>(json);
}

// Writes the same five keys the constructor reads, so an advert can be rebuilt from the result.
// The pictures are left out, and texturePath is derived again from the id.
JObjectPtr ZunoAdInfo::ToJson() const {
    auto json = JObject::New();
    json->Add("id", ID);
    json->Add("type", static_cast<int>(ADType));
    json->Add("url", ADUrl);
    json->Add("img", ImageUrl);
    json->Add("rewarded", IsRewarded);
    return json;
}

// The name depends on the picture address as well as the id, so an advert that gets a new picture
// under its old id does not pick up the earlier file.
std::filesystem::path ZunoAdInfo::CacheFile() const {
    return eng::resources::UrlCacheFile(texturePath, ImageUrl);
}

// --- reward ---

void ZunoAdInfo::GetReward(std::function<void(bool)> onDone) {
    eng::HttpFields form = ZunoAds::DeviceForm();
    form.emplace_back("adv_id", std::to_string(ID));
    std::weak_ptr<ZunoAdInfo> weak = weak_from_this();
    ZunoAds::RequestAPI(
        std::move(form), ZunoAds::Address(ZunoAds::kRewardPath),
        [weak, onDone = std::move(onDone)](bool ok, const JTokenPtr& data, const std::string& error) {
            if (!ok) {
                AdUtility::showTip(error);
                if (onDone) onDone(false);
                return;
            }
            const bool reward = data && data->IsObject() && (*data)["reward"]->OptBool(false);
            // Only a granted claim counts: "not yet" must leave the player free to ask again.
            if (auto self = weak.lock(); self && reward) self->IsRewarded = true;
            if (onDone) onDone(reward);
        });
}

// --- picture ---

void ZunoAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
    // A failed load leaves ADTexture null, so a later call passes this test and tries again.
    if (ADTexture || ImageUrl.empty()) {
        if (onDone) onDone();
        return;
    }
    // Queued before the pending test, so that a caller who joins a running download is told by the
    // same FinishLoad as the one who started it.
    waiting_.push_back(std::move(onDone));
    if (download_.Pending()) return;
    // Listeners told at once may let go of the advert.
    std::shared_ptr<ZunoAdInfo> keep = weak_from_this().lock();

    const std::filesystem::path cache = CacheFile();
    if (!IsPlainName(cache.filename().string())) {
        SetPic({"cache name refused", std::nullopt, {}});
        FinishLoad();
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(cache, ec)) {
        PictureLoad load;
        load.picture = DecodeFile(cache, load.error);
        // load.bytes stays empty on this path, which tells SetPic that there is nothing to write
        // back to the cache.
        if (load.picture) {
            SetPic(std::move(load));
            FinishLoad();
            return;
        }
        // A damaged cache file would hide this picture for good: drop it and fetch the picture again.
        eng::Log::Warning("[ZunoAds] cached picture " + cache.filename().string() + " is unreadable (" +
                          load.error + "); downloading it again");
        // The removal is needed for the new download to be stored, because SaveToCache leaves an
        // existing file alone.
        std::filesystem::remove(cache, ec);
    }
    Download();
}

void ZunoAdInfo::Download() {
    eng::HttpRequest request = eng::HttpRequest::Get(ImageUrl);
    request.timeoutMs = HttpManager::kTimeoutMs;
    request.maxBodyBytes = kMaxPictureBytes;
    // A public picture, sent nothing of the player's: it may be served from wherever it was moved to.
    request.redirects = eng::HttpRequest::Redirects::AnyOrigin;
    std::weak_ptr<ZunoAdInfo> weak = weak_from_this();
    if (weak.expired()) {
        SetPic({"advert not held through FromJson", std::nullopt, {}});
        FinishLoad();
        return;
    }
    // The handle belongs to this advert: when the advert goes, the download goes with it. The listeners
    // may let go of the advert, so it is held until they have all been told.
    download_ = eng::Net::Main().Send(std::move(request), [weak](const eng::HttpResponse& response) {
        std::shared_ptr<ZunoAdInfo> self = weak.lock();
        if (!self) return;
        self->download_.Detach();
        self->SetPic(self->ReadResponse(response));
        self->FinishLoad();
    });
}

ZunoAdInfo::PictureLoad ZunoAdInfo::ReadResponse(const eng::HttpResponse& response) const {
    PictureLoad load;
    load.error = HttpManager::ErrorOf(response);
    if (!load.error.empty()) return load;
    load.picture = DecodeBytes(response.body, CacheFile(), load.error);
    // The bytes are handed on only after a successful decode, and SetPic caches only what it finds
    // here.
    if (load.picture) load.bytes = response.body;
    return load;
}

void ZunoAdInfo::FinishLoad() {
    // The list is moved to a local first: a listener may call LoadADTextureAysnc again, which
    // would otherwise add to the vector being walked. An empty listener is skipped, and one that
    // throws is logged without keeping the rest from being told.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& onDone : waiting) {
        if (!onDone) continue;
        try {
            onDone();
        } catch (const std::exception& e) {
            eng::Log::Exception("[ZunoAds] picture listener", e);
        }
    }
}

void ZunoAdInfo::SetPic(PictureLoad www) {
    if (!www.error.empty() || !www.picture) {
        eng::Log::Error("Download Texture Fail! Error:" +
                        (www.error.empty() ? std::string("no picture") : www.error));
        return;
    }
    // Must be set before MergeQRCode, which does nothing while there is no picture.
    ADTexture = std::make_shared<const eng::Image>(std::move(*www.picture));
    MergeQRCode();
    if (!www.bytes.empty()) SaveToCache(www.bytes);
}

void ZunoAdInfo::SaveToCache(const std::string& bytes) const {
    const std::filesystem::path cache = CacheFile();
    std::error_code ec;
    if (std::filesystem::exists(cache, ec)) return;
    // A failed write costs only the cache entry; the picture in memory stays usable.
    if (eng::FileResult result = eng::AtomicFile::Write(cache, bytes); !result)
        eng::Log::Warning("[ZunoAds] picture not cached: " + result.error);
}

// With an empty address or a failed encoding QRCodeTexture is left as it was. If it was null,
// IsReady stays false even though the picture can be shown.
void ZunoAdInfo::MergeQRCode() {
    if (ADUrl.empty() || !ADTexture) return;
    std::optional<eng::Image> code = eng::QrPicture(ADUrl);
    if (!code) return;  // logged by the encoder
    QRCodeTexture = std::make_shared<const eng::Image>(std::move(*code));
}

}  // namespace GameClient
