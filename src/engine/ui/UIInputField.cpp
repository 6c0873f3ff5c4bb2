/*
 * Edits one line of UTF-8 text while the UI system names this field as focused. Typed and assigned
 * text both pass through Filter, which applies the content type and the room left, and Refresh
 * then copies the result to the text component and placeholder. Whoever changes text_ must call
 * Refresh before telling onValueChanged, so that listeners find the display up to date.
 */
#include "engine/ui/UIInputField.h"

#include <cctype>

#include "engine/scene/World.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UISystem.h"

namespace eng {

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    // Continuation bytes have the top bits 10 and are skipped, so a two-byte "é" counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string Utf8DropLast(std::string_view text) {
    if (text.empty()) return {};
    // Walks back from the last byte to the lead byte of its character: in "aé" (3 bytes) end goes
    // from 2 to 1, leaving "a".
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

namespace {

// The code points of clean UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        out.push_back(text.substr(i, next - i));
        i = next;
    }
    return out;
}

}  // namespace

// Room counts accepted characters, not bytes, and is ignored when there is no limit; characters
// that are dropped use none of it.
std::string UIInputField::Filter(std::string_view typed, size_t room) const {
    std::string clean = SanitizeUtf8(typed);
    std::string out;
    size_t added = 0;
    for (std::string_view ch : Characters(clean)) {
        if (limit_ > 0 && added >= room) break;
        unsigned char first = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && (first < 0x20 || first == 0x7F)) continue;  // control characters
        if (content_ == InputContent::Integer) {
            // A minus is taken only as the very first character, so both the existing text and the
            // accepted part must be empty.
            bool sign = ch == "-" && text_.empty() && out.empty();
            if (!(ch.size() == 1 && std::isdigit(first)) && !sign) continue;
        }
        if (content_ == InputContent::Alphanumeric && !(ch.size() == 1 && std::isalnum(first))) continue;
        out += ch;
        ++added;
    }
    return out;
}

void UIInputField::SetText(std::string_view text) {
    std::string saved = std::move(text_);
    // Filter looks at text_ to decide whether a minus may come first; left in place, the old text
    // would make it refuse the sign of "-5".
    text_.clear();
    size_t room = limit_ > 0 ? static_cast<size_t>(limit_) : SIZE_MAX;
    text_ = Filter(text, room);
    Refresh();
    if (text_ != saved) onValueChanged.Invoke(text_);
}

void UIInputField::SetCharacterLimit(int limit) {
    limit_ = std::max(0, limit);
    if (limit_ > 0 && Utf8Length(text_) > static_cast<size_t>(limit_)) SetText(text_);
}

void UIInputField::SetContent(InputContent content) {
    // Text already held is kept as it is; the refresh is needed because Password changes how it is
    // shown.
    content_ = content;
    Refresh();
}

void UIInputField::SetTextComponent(UIText* text) {
    textComponent_ = Handle<UIText>(text);
    Refresh();
}

void UIInputField::SetPlaceholder(UIText* placeholder) {
    placeholder_ = Handle<UIText>(placeholder);
    Refresh();
}

bool UIInputField::IsFocused() const {
    UISystem* ui = UISystem::Of(GetWorld());
    return ui && ui->Focused() == this;
}

void UIInputField::Focus() {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    if (UISystem* ui = UISystem::Of(GetWorld())) ui->SetFocus(this);
}

void UIInputField::Unfocus() {
    UISystem* ui = UISystem::Of(GetWorld());
    if (ui && ui->Focused() == this) ui->SetFocus(nullptr);
}

void UIInputField::FocusChanged(bool focused) {
    if (!focused) onEndEdit.Invoke(text_);
}

void UIInputField::OnPointerClick(const PointerEvent&) {
    Focus();
}

void UIInputField::Start() {
    Refresh();
}

void UIInputField::OnDisable() {
    // A disabled field must not stay the one the UI system regards as focused.
    Unfocus();
}

void UIInputField::Update() {
    UISystem* ui = UISystem::Of(GetWorld());
    if (!ui || ui->Focused() != this) return;
    Input& input = ui->GetInput();
    std::string before = text_;
    if (input.KeyDown(SDLK_BACKSPACE)) text_ = Utf8DropLast(text_);
    const std::string& typed = input.TypedText();
    if (!typed.empty()) {
        // Counted after Backspace: with limit 5 and 5 characters, a Backspace in the same frame
        // leaves room for one typed character.
        size_t used = Utf8Length(text_);
        size_t room = limit_ > 0 ? (used < static_cast<size_t>(limit_) ? limit_ - used : 0) : SIZE_MAX;
        text_ += Filter(typed, room);
    }
    // Compared over the whole frame, so a Backspace followed by the same letter notifies nobody.
    if (text_ != before) {
        Refresh();
        onValueChanged.Invoke(text_);
    }
    // Checked last, so characters typed in the same frame are in the text before the edit ends.
    if (input.KeyDown(SDLK_RETURN) || input.KeyDown(SDLK_KP_ENTER)) Unfocus();
}

void UIInputField::Refresh() {
    if (UIText* text = textComponent_.Get()) {
        if (content_ == InputContent::Password)
            text->SetText(std::string(Utf8Length(text_), '*'));
        else
            text->SetText(text_);
    }
    if (UIText* placeholder = placeholder_.Get()) placeholder->GetNode().SetActive(text_.empty());
}

}  // namespace eng
