/*
 * Lends out nodes and takes them back through a first-in, first-out ring: head_ is the oldest
 * stored entry and count_ the number waiting. Get() pops the oldest entry or copies the template,
 * and Remove() pushes. Init() has to run first, because without a holder nothing is copied or
 * stored.
 */
#include "game/ObjectPool.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/NodeCopy.h"

namespace GameClient {

void ObjectPool::Init(PoolType type, eng::Node& holder) {
    m_PoolName = std::string(PoolTypeName(type));
    m_Parent = &holder;
}

void ObjectPool::SetCapacity(int maxCount) {
    m_MaxCount = std::max(0, maxCount);
    // Remove() stores while no more than m_MaxCount wait, so the ring holds one more.
    const size_t slots = static_cast<size_t>(m_MaxCount) + 1;
    // The ring never shrinks: a lower capacity only changes the limit that Remove() checks.
    if (m_PoolQueue.size() >= slots) return;
    std::vector<eng::NodeRef> grown;
    grown.reserve(slots);
    // Unrolls the ring so that the oldest entry lands at index 0, which is why head_ restarts at
    // 0.
    for (size_t i = 0; i < count_; ++i) grown.push_back(m_PoolQueue[(head_ + i) % m_PoolQueue.size()]);
    grown.resize(slots);
    m_PoolQueue.swap(grown);
    head_ = 0;
}

eng::Node* ObjectPool::MakeCopy() {
    eng::Node* original = template_.Get();
    if (!original || !m_Parent) return nullptr;
    eng::Node& copy = Instantiate(*original, m_Parent.Get());
    // Numbers the copies from 1, so a template named "Coin" gives "Coin1", "Coin2" and so on.
    ++objIndex;
    copy.SetName(original->Name() + std::to_string(objIndex));
    copy.SetActive(false);
    return &copy;
}

eng::Node* ObjectPool::Get() {
    eng::Node* object = nullptr;
    if (count_ == 0) {
        object = MakeCopy();
    } else {
        eng::NodeRef stored = Pop();
        object = stored.Get();
        // A stored node can be destroyed from elsewhere while it waits. Its entry is dropped and a
        // fresh copy takes its place.
        if (!object || object->IsDestroying()) {
            eng::Log::Error("m_PoolQueue:" + m_PoolName + " length:" + std::to_string(count_));
            object = MakeCopy();
        }
    }
    if (!object) return nullptr;
    // Undoes what the last user did to scale and rotation. With the template gone, a stored object
    // keeps what it had.
    if (const eng::Node* original = template_.Get()) {
        object->SetLocalScale(original->LocalScale());
        object->SetRotationZ(original->RotationZ());
        object->SetRotationY(original->RotationY());
    }
    object->SetActive(true);
    return object;
}

void ObjectPool::Remove(eng::Node* object) {
    if (!object || object->IsDestroying()) return;
    // Checked before the size limit, because a second return must not put one node in the ring
    // twice and lend it to two users.
    if (Holds(object)) {
        eng::Log::Error("对象池" + m_PoolName + "中已存在" + object->Name());
        object->Destroy();
        return;
    }
    if (count_ > static_cast<size_t>(m_MaxCount) || !m_Parent) {
        object->Destroy();
        return;
    }
    Push(object);
    object->SetParent(m_Parent.Get(), false);
    object->SetActive(false);
}

void ObjectPool::Destroy() {
    while (count_ > 0)
        if (eng::Node* object = Pop().Get()) object->Destroy();
    head_ = 0;
}

void ObjectPool::Push(eng::Node* object) {
    if (count_ == m_PoolQueue.size()) {
        // Grow by unrolling the ring into a larger vector (only until the pool reaches its size).
        std::vector<eng::NodeRef> grown;
        // From an empty vector the sizes asked for run 8, 24, 56.
        grown.reserve(m_PoolQueue.size() * 2 + 8);
        for (size_t i = 0; i < count_; ++i) grown.push_back(m_PoolQueue[(head_ + i) % m_PoolQueue.size()]);
        grown.resize(grown.capacity());
        m_PoolQueue.swap(grown);
        head_ = 0;
    }
    m_PoolQueue[(head_ + count_) % m_PoolQueue.size()] = object;
    ++count_;
}

eng::NodeRef ObjectPool::Pop() {
    eng::NodeRef front = std::move(m_PoolQueue[head_]);
    // Empties the slot, so the ring keeps no reference to a node that has been lent out.
    m_PoolQueue[head_].Reset();
    head_ = (head_ + 1) % m_PoolQueue.size();
    --count_;
    return front;
}

bool ObjectPool::Holds(const eng::Node* object) const {
    for (size_t i = 0; i < count_; ++i)
        if (m_PoolQueue[(head_ + i) % m_PoolQueue.size()].Get() == object) return true;
    return false;
}

}  // namespace GameClient
