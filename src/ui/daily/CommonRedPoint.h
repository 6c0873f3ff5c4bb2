// The small red dot on a button that follows one NotifyMark: shown while the mark is lit. It listens to
// the mark only while enabled; a disabled dot forgets its mark, so the screen that carries it gives it
// the mark again each time it is shown (the main board does).
//
// Layout settings: goRedPoint (path of the dot; default the child "RedPoint").
#pragma once

#include "client/Listener.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"

namespace GameClient {

class Client;
class NotifyMark;

class CommonRedPoint : public eng::Behaviour {
  public:
    eng::NodeRef goRedPoint;

    void Bind(const eng::ComponentData& data);
    // Follows `mark` (null hides the dot and changes nothing else).
    void SetData(NotifyMark* mark);
    void SetRedPoint(bool isShow);

    const NotifyMark* Mark() const { return mark_; }
    bool HasAdd() const { return hasAdd_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Register();
    void Unregister();
    // The modules' marks die with their client: a mark whose client has gone is never touched again.
    bool MarkAlive() const;

    NotifyMark* mark_ = nullptr;
    const Client* markClient_ = nullptr;
    bool hasAdd_ = false;
    Listener<bool> listener_;
};

}  // namespace GameClient
