// A one-line text box: a tap focuses it, typed text (Input::TypedText, from the system's text input)
// is appended, Backspace removes the last character, Return ends the edit, a tap elsewhere unfocuses it.
// The character limit counts characters, not bytes; control characters are dropped; invalid UTF-8 is
// cleaned. Password fields show one "*" per character. The placeholder shows while the text is empty.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIText.h"

namespace eng {

enum class InputContent { Standard, Password, Integer, Alphanumeric };

class UIInputField : public Behaviour, public PointerHandler {
  public:
    ENG_BEHAVIOUR_KIND(UIInputField, Behaviour)

    const std::string& Text() const { return text_; }
    // Sets the text (cut to the limit and the content type); tells onValueChanged when it changed.
    void SetText(std::string_view text);
    int CharacterLimit() const { return limit_; }
    void SetCharacterLimit(int limit);  // 0: none
    InputContent Content() const { return content_; }
    void SetContent(InputContent content);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // The text that shows what is typed, and the one shown while empty.
    void SetTextComponent(UIText* text);
    void SetPlaceholder(UIText* placeholder);

    bool IsFocused() const;
    void Focus();
    void Unfocus();

    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    bool HandlesPress() const override { return true; }
    void OnPointerClick(const PointerEvent& event) override;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    friend class UISystem;
    void FocusChanged(bool focused);
    std::string Filter(std::string_view typed, size_t room) const;
    void Refresh();

    std::string text_;
    int limit_ = 0;
    InputContent content_ = InputContent::Standard;
    bool interactable_ = true;
    Handle<UIText> textComponent_;
    Handle<UIText> placeholder_;
};

// Characters (code points) in UTF-8 text.
size_t Utf8Length(std::string_view text);
// The text without its last character.
std::string Utf8DropLast(std::string_view text);

}  // namespace eng
