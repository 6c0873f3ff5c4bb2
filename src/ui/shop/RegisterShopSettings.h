// Makes the shop, currency and settings screens known to the layout templates by type name:
//   ShopDialog     coinToggle, coinLabelOn, coinLabelOff, coinScroller (a ScrollRect with a content),
//                  coinText, diamondText, bottomAD, bottomADText; close, bottomADButton (button paths)
//   CoinItem       txtCoin, txtDiamond, iconBg, frameBg, imgIcon, btnOK
//   AddCoinDialog  scroller; close
//   DtoCItem       txtCoin, txtDiamond, imgIcon, btnOK
//   CoinDiamond    txtCoin, txtDiamond, trsCoin, trsDiamond
//   SettingBoard   soundToggle, voiceToggle, revivePurchaseToggle, soundOn, soundOff, voiceOn, voiceOff,
//                  purchaseOn, purchaseOff, goCode, goReview; language, review, code, close (buttons)
//   ToggleSetting  onNode, offNode, toggle (default: the switch on the same node)
//   LanguageBoard  item0, item1, item2 (nodes with a LanguageItem); close
//   LanguageItem   index, onObject (the check mark); the node's own button chooses it
//   RuleBoard      rulesText, blueRowText (the texts replaced on TV boxes); close
// Paths are relative to the component's node, or to the template root with a leading "/". Registering
// again replaces the earlier entries.
#pragma once

namespace GameClient {

void RegisterShopAndSettingsScreens();

}  // namespace GameClient
