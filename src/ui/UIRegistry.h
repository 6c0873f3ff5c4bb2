// Makes the UI behaviours of this folder known to the layout templates by type name, with the layout
// settings each one reads:
//   CommonTip       label (path of the text node)
//   WaitTip, Black, TweenOnUIShow, MainBoard (binds its nodes by name, see MainBoard.h)
//   UIFadeIn        onlyOnResume
//   TweenAnimation  kind "Move"|"Scale"|"Fade"|"RotateZ", to [x, y] or a number, duration, delay,
//                   ease (an eng::Ease name such as "OutBack"), loops, loopType "Restart"|"Yoyo",
//                   realTime, autoPlay
//   AutoAudioBtn    AudioClipPath (default "Audio/btndown")
//   PlaySfxOnEnable clip
//   TextHelper      Key, OriginStringValue
//   ShowByLang      langs (language names or numbers), show, Targets (paths)
// Registering again replaces the earlier entries, so calling it more than once is harmless.
#pragma once

namespace KaloUI {

void RegisterUIBehaviours();

}  // namespace KaloUI
