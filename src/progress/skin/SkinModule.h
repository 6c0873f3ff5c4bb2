// Skins: complete looks and sounds of the board (block, backgrounds, trail, explosion, shot sound, share
// picture, the colour of the skin button), read from the table "Skin". The module remembers which skins
// the player owns; skin 0 is always owned. The selection itself is CommonDefine::SelectedSkinID.
//
// Saved as "SkinModule": {"SkinModule": {"<id>": {"UnlockFlag": n}, ...}} with one member per owned skin.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "localization/LanguageEnum.h"
#include "progress/common/UnlockPrice.h"

namespace GameClient {

struct Skin {
    int ID = 0;
    std::string Name_zh;
    std::string Name_zht;
    std::string Name_en;
    // "UI" atlas: the block picture (and, with "_zh" / "_zht" / "_en", the skin's title picture).
    std::string ImageName;
    // "UI" atlas sprite of a row cell; also the texture "Texture/<name>" of the cell explosion.
    std::string BlockBgName;
    // Textures under "Texture/".
    std::string GameBgName;
    std::string TrailName;
    std::string ExplodeName;
    // The shot sound "Audio/<name>".
    std::string SoundName;
    // "Share" atlas sprite of the share card.
    std::string ShareName;
    // "UI" atlas sprite of the skin-coloured bottom-bar button.
    std::string SkinColor;
    // 0 = coins, 1 = diamonds, −1 = kAdSkinCost diamonds; anything else cannot be bought.
    int UnlockCondition = 0;
    int UnlockValue = 0;
    std::string Describe;
    int UnlockFlag = 0;

    bool IsUnlock() const { return UnlockFlag > 0; }
    // zh → Name_zh, zht → Name_zht, any other language → Name_en.
    const std::string& Name(KaloPlugin::Localization::LanguageEnum language) const;
    // "_zh", "_zht" or "_en" by the same rule.
    static std::string_view TitleSuffix(KaloPlugin::Localization::LanguageEnum language);
    std::string TitleImage(KaloPlugin::Localization::LanguageEnum language) const;
    // "UI" atlas sprite of the skin board's preview, a little board in the skin's look: "Preview" in the
    // folder of the block picture ("Skin/1/Block" → "Skin/1/Preview"; a name without a folder is its own
    // folder: "Ball" → "Ball/Preview").
    std::string PreviewImage() const;
};

class SkinModule : public BaseModule {
  public:
    static constexpr std::string_view kSaveKey = "SkinModule";
    static constexpr std::string_view kTable = "Skin";
    // Diamonds asked for a skin whose UnlockCondition is −1.
    static constexpr int kAdSkinCost = 12;

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    std::string ToJsonKey() const override { return std::string(kSaveKey); }
    JObjectPtr ToJsonValue() const override;

    const std::vector<Skin>& GetSkins() const { return skins_; }
    // The first skin with that ID, or null.
    const Skin* GetSkinByID(int _id) const;
    // Owned skins found at start-up plus those added since.
    const std::vector<const Skin*>& OwnSkins() const { return ownSkins_; }

    // Adds a skin to the owned list once ("已拥有该皮肤" when it is there) and reports the new count.
    void AddUnlockSkins(const Skin& _skin);
    // What a locked skin costs; nothing for owned skins and those that cannot be bought.
    static std::optional<UnlockPrice> PriceOf(const Skin& skin);
    // After the price has been paid: owns the skin, counts it and saves. False (nothing changes) for an
    // unknown or already owned skin.
    bool Unlock(int id);
    // Makes an owned skin the selection; false (logged) for unknown and locked skins.
    bool Select(int id);
    // The selected skin; an unknown or locked selection is logged and the first skin is used instead.
    // Null only when the table gave no skins.
    const Skin* GetSelectedSkin() const;

  private:
    void ReadTable(JsonLiteDB& db);
    Skin* FindSkin(int id);

    std::vector<Skin> skins_;
    std::vector<const Skin*> ownSkins_;
    mutable int reportedBadSelection_ = -1;
};

}  // namespace GameClient
