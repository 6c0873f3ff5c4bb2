// Makes the account and redeem-code screens known to the layout templates by type name, with the
// layout settings each reads:
//   RVPassUI           loginPanel, registerPanel, findPasswordPanel, findPasswordButton (nodes);
//                      loginUserName, loginPassword, registerUserName, registerPassword, registerCheck
//                      (input fields); qrCode (a PixelImage); buttons by path: login, quickLogin,
//                      toRegister, findPassword, register, userAgreement, registerBack, findPasswordBack,
//                      close
//   QRCodeDialog       imgQRCode (a PixelImage); close (button path)
//   ExchangeCodeBoard  inputField; confirm, cancel, close (button paths)
// and what they share: leaving the stack from inside an answer that may come while another dialog lies
// above, and showing a web address as a QR code.
#pragma once

#include <string_view>

namespace eng {
class Node;
class UIPixelImage;
}  // namespace eng

namespace GameClient {

void RegisterAccountScreens();
// Registers them unless that has been done; the screens' Show functions call it.
void EnsureAccountScreensRegistered();

// Takes the group holding `screen` off the menu stack, destroying it, together with anything laid over
// it. Nothing happens when the screen is no longer on the top page (it has already gone).
void CloseScreen(const eng::Node& screen);

// Shows the text's QR code on `picture`, 20 pixels a module; a text with no code ("" or too long for a
// symbol; the encoder logs why) leaves the picture's own sprite showing, a white card in the layouts.
// True when a code shows.
bool ShowQrCode(eng::UIPixelImage& picture, std::string_view text);

}  // namespace GameClient
