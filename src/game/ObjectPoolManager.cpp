/*
 * Creates pools on demand in a fixed array indexed by PoolType and forwards requests to them. A
 * pool must be made with CreateObjectPool() before GetPooled() can yield anything.
 */
#include "game/ObjectPoolManager.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace GameClient {

void ObjectPoolManager::OnAwake() {
    eng::Log::Info("创建对象池");
}

void ObjectPoolManager::OnDestroy() {
    for (auto& pool : m_PoolDic) pool.reset();
}

ObjectPool& ObjectPoolManager::CreateObjectPool(PoolType type) {
    auto& slot = m_PoolDic[Index(type)];
    // A second call for the same type returns the first pool with its stored objects and makes no
    // second holder.
    if (slot) return *slot;
    eng::Node* root = m_RootPoolTrans.Get();
    if (!root) throw std::logic_error("the pool manager's node is gone");
    eng::Node& holder = root->GetWorld().CreateNode(PoolTypeName(type), root);
    slot = std::make_unique<ObjectPool>();
    slot->Init(type, holder);
    return *slot;
}

eng::Node* ObjectPoolManager::GetPooled(PoolType type) {
    ObjectPool* pool = Pool(type);
    return pool ? pool->Get() : nullptr;
}

void ObjectPoolManager::ReturnPooled(PoolType type, eng::Node* object) {
    if (ObjectPool* pool = Pool(type)) pool->Remove(object);
}

}  // namespace GameClient
