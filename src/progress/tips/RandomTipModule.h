// Short gameplay tips from the table "RandomTip", handed out at random in the player's language on the
// result and share screens (on a TV box a tip that speaks of taps comes in its remote wording,
// "RandomTip_<ID>_TV" in the dictionary). Saves nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "localization/LanguageEnum.h"

namespace GameClient {

struct RandomTip {
    int ID = 0;
    std::string Tip_zh;
    std::string Tip_zht;
    std::string Tip_en;

    // zh and zht choose their own column; any other language the English one.
    const std::string& Text(KaloPlugin::Localization::LanguageEnum language) const;
};

class RandomTipModule : public BaseModule {
  public:
    static constexpr std::string_view kTable = "RandomTip";

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;

    const std::vector<RandomTip>& getRandomTips() const { return randomTips_; }
    // A tip drawn uniformly (eng::Random) in the player's language; "" (logged) when there are none.
    std::string GetRandomTip() const;

  private:
    std::vector<RandomTip> randomTips_;
};

}  // namespace GameClient
