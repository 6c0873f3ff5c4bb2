// The scene's pool manager: one ObjectPool per PoolType, each with its own holder node under the
// manager's node. Asking for a type that has no pool yields nothing (and returning to it does nothing),
// so callers simply do without the object.
#pragma once

#include <array>
#include <memory>

#include "client/Singleton.h"
#include "engine/scene/Node.h"
#include "game/ObjectPool.h"
#include "game/PoolType.h"

namespace GameClient {

class ObjectPoolManager : public Singleton<ObjectPoolManager> {
  public:
    explicit ObjectPoolManager(eng::Node& root) : m_RootPoolTrans(&root) {}

    // The existing pool of that type, or a new one with a holder named after the type.
    ObjectPool& CreateObjectPool(PoolType type);
    ObjectPool* Pool(PoolType type) const { return m_PoolDic[Index(type)].get(); }
    eng::Node* GetPooled(PoolType type);
    void ReturnPooled(PoolType type, eng::Node* object);

  protected:
    void OnAwake() override;
    void OnDestroy() override;

  private:
    static size_t Index(PoolType type) { return static_cast<size_t>(type); }

    eng::NodeRef m_RootPoolTrans;
    std::array<std::unique_ptr<ObjectPool>, 6> m_PoolDic;
};

}  // namespace GameClient
