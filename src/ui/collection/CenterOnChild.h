// A horizontal carousel over a scroll area: one cell is centred at a time. The scroll area's content is a
// grid whose first and last active children are spacers and whose active children between them are the
// cells; there is
// one stop per cell, the content's x that centres it. The arrows step one cell (refused while the
// carousel is still moving, with the log line "还在滑动中"); a drag moves the content freely and, when it
// ends, the carousel glides to the nearest stop and tells onCenter. Gliding closes a share of
// centerSpeed × frame time of the remaining distance each frame and stops within 0.1 units.
//
// The carousel hears the drags in place of the scroll area (which it switches off) and passes them on to
// it, so the content still follows the finger within its bounds.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIScrollRect.h"

namespace GameClient {

class CenterOnChild : public eng::Behaviour, public eng::PointerHandler {
  public:
    static constexpr float kStopDistance = 0.1f;

    float centerSpeed = 9;
    int centerIndex = 1;
    // The cell of the stop a drag ended nearest to.
    std::function<void(eng::Node& cell)> onCenter;

    // Finds the scroll area and its grid and works out the stops (none, logged, when either is missing).
    void InitChild();
    // Centres the selected skin at once, without motion.
    void Init();
    void Show() { MoveGrid(0); }
    void MoveGrid(int index);
    int GetCenterIndex() const { return centerIndex; }
    void OnNextClick();
    void OnPreveClick();
    // The stop nearest to `currentPos` (the first of equal ones); sets centerIndex and tells onCenter.
    float FindClosestPos(float currentPos);

    bool IsCentering() const { return _centering; }
    const std::vector<float>& Stops() const { return _childrenPos; }
    float ContentX() const;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const eng::PointerEvent& event) override;
    void OnDrag(const eng::PointerEvent& event) override;
    void OnEndDrag(const eng::PointerEvent& event) override;

  protected:
    void Update() override;

  private:
    bool IsStop(int index) const { return index >= 0 && index < static_cast<int>(_childrenPos.size()); }
    void SetContentX(float x);

    eng::Handle<eng::UIScrollRect> _scrollView;
    eng::Handle<eng::RectTransform> _container;
    std::vector<float> _childrenPos;
    float _targetPos = 0;
    bool _centering = false;
};

}  // namespace GameClient
