// One cell of the skills page: the skill's icon, name and description, and one button that selects an
// owned skill or, for a locked one, opens the unlock dialog with its price (the price group and the lock
// show only while locked; an affordable price lights the button with the "i_maxlevel" picture).
#pragma once

#include "engine/scene/Node.h"
#include "progress/skill/SkillModule.h"
#include "ui/UIBehaviour.h"

namespace GameClient {

class SkillItem : public eng::Behaviour {
  public:
    void Init(const Skill& _skill);
    // Owned cells go back to U_SELECT; locked cells keep their empty label.
    void ResetUnSelect();
    void OnClick();

    int SkillID() const { return skillID_; }

  protected:
    void Awake() override;

  private:
    const Skill* FindSkill() const;
    // What the dialog runs once the price is paid (the cell may be gone by then; the skill is owned anyway).
    static void OnBought(eng::Handle<SkillItem> cell, int skillID);

    int skillID_ = -1;
    eng::NodeRef iconImage, btnImage, btnText, nameText, titleText, consumText, lockitem, unlockHide,
        _unlockImg;
};

}  // namespace GameClient
