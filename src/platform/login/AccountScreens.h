// Makes the account and redeem-code screens known to the layout templates by type name, with the
// layout settings each reads:
//   RVPassUI           loginPanel, registerPanel, findPasswordPanel, findPasswordButton (nodes);
//                      loginUserName, loginPassword, registerUserName, registerPassword, registerCheck
//                      (input fields); qrCode (a QrCodeImage); buttons by path: login, quickLogin,
//                      toRegister, findPassword, register, userAgreement, registerBack, findPasswordBack,
//                      close
//   QRCodeDialog       imgQRCode (a QrCodeImage); close (button path)
//   ExchangeCodeBoard  inputField; confirm, cancel, close (button paths)
//   QrCodeImage        sprite (shown while there is no code)
// and the one thing the three screens share: leaving the stack from inside an answer that may come
// while another dialog lies above.
#pragma once

namespace eng {
class Node;
}

namespace GameClient {

void RegisterAccountScreens();
// Registers them unless that has been done; the screens' Show functions call it.
void EnsureAccountScreensRegistered();

// Takes the group holding `screen` off the menu stack, destroying it, together with anything laid over
// it. Nothing happens when the screen is no longer on the top page (it has already gone).
void CloseScreen(const eng::Node& screen);

}  // namespace GameClient
