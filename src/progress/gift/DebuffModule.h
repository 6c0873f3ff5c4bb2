// The disturbances that special rows cause during a run (0 wave, 1 swing, 2 mirror), read from the table
// "Debuff" and handed to play as they are. Saves nothing: its save key exists, its value is empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"

namespace GameClient {

struct Debuff {
    int ID = 0;
    std::string Name;
    std::string Description;
    // Seconds, before the Resist gift shortens it.
    float Duration = 0;
    float TrigerRatio = 0;
    std::vector<float> buffValue;
};

class DebuffModule : public BaseModule {
  public:
    static constexpr std::string_view kTable = "Debuff";

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    std::string ToJsonKey() const override { return "DebuffModule"; }

    const std::vector<Debuff>& GetDebuffs() const { return debuffs_; }
    // The first debuff with that ID, or null.
    const Debuff* GetDebuffByID(int _id) const;

  private:
    std::vector<Debuff> debuffs_;
};

}  // namespace GameClient
