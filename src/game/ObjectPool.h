// A pool of one kind of board object. Get() hands out an active object: a stored one when there is one,
// otherwise a fresh copy of the template; either way in the template's scale and rotation, and the
// taker then initialises it for its new use (Init of a row, coin, block or effect). Remove() stores an
// object, inactive, under the pool's holder. When full the pool does not grow: an object returned while
// more than m_MaxCount wait is destroyed, as is one returned twice (logged). A pool without a template
// and without stored objects hands out nothing, and callers then do nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/PoolType.h"

namespace GameClient {

class ObjectPool {
  public:
    void Init(PoolType type, eng::Node& holder);
    // Keeps up to `maxCount` objects in store, with room for them made now, so that a pool sized for
    // the most objects its kind can have out at once never copies, destroys or grows in steady play.
    void SetCapacity(int maxCount);

    // An active object, or nullptr when there is neither a stored object nor a template.
    eng::Node* Get();
    // Stores the object (or destroys it when it is already stored or the queue is full).
    void Remove(eng::Node* object);
    // Destroys every stored object. The template is the owner's to destroy.
    void Destroy();

    eng::Node* Template() const { return template_.Get(); }
    void SetTemplate(eng::Node* object) { template_ = object; }

    const std::string& PoolName() const { return m_PoolName; }
    eng::Node* Holder() const { return m_Parent.Get(); }
    size_t QueuedCount() const { return count_; }
    int CopiesMade() const { return objIndex; }

    int m_MaxCount = 30;

  private:
    eng::Node* MakeCopy();
    void Push(eng::Node* object);
    eng::NodeRef Pop();
    bool Holds(const eng::Node* object) const;

    // A ring over a vector, so steady reuse never allocates.
    std::vector<eng::NodeRef> m_PoolQueue;
    size_t head_ = 0;
    size_t count_ = 0;
    std::string m_PoolName;
    eng::NodeRef m_Parent;
    eng::NodeRef template_;
    int objIndex = 0;
};

}  // namespace GameClient
