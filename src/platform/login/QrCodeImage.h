// A UI picture of a QR code: SetQrText encodes a web address (level L, byte mode) and the picture shows it
// black on white, 20 pixels a module with the quiet zone, scaled to the rectangle without blurring the
// modules and keeping it square. The texture is made when the picture is first drawn after the text
// changed (only the renderer can make one). A text with no code (empty, too long for a QR symbol) shows
// the picture's own sprite instead, and the failure is logged once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/qr/QrCode.h"
#include "engine/ui/UIImage.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class QrCodeImage : public eng::UIImage {
  public:
    // Layout settings: "sprite" (shown while there is no code; default "UI/white").
    void Bind(const eng::ComponentData& data);

    void SetQrText(std::string_view text);
    const std::string& QrText() const { return text_; }
    // Whether the text has a code (the picture shows it from its next draw on).
    bool HasCode() const { return code_.has_value(); }
    const std::optional<eng::QrCode>& Code() const { return code_; }

    void Draw(eng::DrawContext& context, const eng::DrawItem& item) override;

  protected:
    void Awake() override;

  private:
    std::string text_;
    std::optional<eng::QrCode> code_;
    bool textureStale_ = false;
};

}  // namespace GameClient
