// One cross-promotion advert as the ad server sends it ({"id", "type", "url", "img", "rewarded"}), with its
// picture and the QR code of its address once the picture has loaded, and the reward claim for it.
//
// The picture is cached in <data>/ADImages/ as "<id><hash of the picture address>" (no separator), and a
// cached file is never overwritten. Downloaded bytes are cached only once they decode as a picture; a
// cached file that no longer decodes is removed and downloaded again. A picture that cannot be had leaves
// the advert without picture and QR code (logged), never a crash.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/json/Json.h"
#include "engine/net/Net.h"
#include "engine/render/Image.h"
#include "platform/promo/ZunoAdType.h"

namespace GameClient {

class ZunoAdInfo : public std::enable_shared_from_this<ZunoAdInfo> {
  public:
    static constexpr const char* kImageFolder = "ADImages";
    // Pictures are small banners; larger answers or pictures are refused.
    static constexpr size_t kMaxPictureBytes = 4u << 20;
    static constexpr int kMaxPictureSide = 4096;

    // What a picture load hands over: the decoded picture, or why there is none. `bytes` are what came
    // from the network (empty when the picture came from the cache).
    struct PictureLoad {
        std::string error;
        std::optional<eng::Image> picture;
        std::string bytes;
    };

    // Reads "id" and "type" (integers), "url" and "img" (texts) and "rewarded" (false when missing).
    // Throws std::runtime_error (or a JSON exception) for another shape; an id that is not a plain
    // integer is refused with a log line.
    explicit ZunoAdInfo(const KaloPlugin::Data::Json::JObjectPtr& json);
    // Always through make_shared: the asynchronous operations hold the advert weakly.
    static std::shared_ptr<ZunoAdInfo> FromJson(const KaloPlugin::Data::Json::JObjectPtr& json);

    KaloPlugin::Data::Json::JObjectPtr ToJson() const;

    // Claims the reward: onDone("reward" of the answer). A claim the server grants marks the advert
    // rewarded; a failure shows its text as a tip and gives false.
    void GetReward(std::function<void(bool rewarded)> onDone);
    // Loads the picture (cache first, else the network) unless it is loaded or has no address; calls
    // onDone in every case, later or at once. Calls made while a download runs wait for it.
    void LoadADTextureAysnc(std::function<void()> onDone);
    // Takes a finished load: logs "Download Texture Fail! Error:" + the error when there is no picture;
    // otherwise keeps the picture, makes the QR code and caches the downloaded bytes.
    void SetPic(PictureLoad www);
    // The QR code of ADUrl (level L, 20 pixels a module, black on white) once the picture is loaded.
    void MergeQRCode();

    // The cache file of the picture.
    std::filesystem::path CacheFile() const;
    // Both pictures are there to be shown.
    bool IsReady() const { return ADTexture && QRCodeTexture; }
    bool IsLoading() const { return download_.Pending(); }

    int ID = 0;
    ZunoAdType ADType = ZunoAdType::Install;
    std::string ADUrl;
    std::string ImageUrl;
    bool IsRewarded = false;
    std::shared_ptr<const eng::Image> ADTexture;
    std::shared_ptr<const eng::Image> QRCodeTexture;
    // "<data>/ADImages/<id>"; the cache file name continues it.
    std::string texturePath;

  private:
    void Download();
    void FinishLoad();
    PictureLoad ReadResponse(const eng::HttpResponse& response) const;
    void SaveToCache(const std::string& bytes) const;

    eng::HttpHandle download_;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace GameClient
