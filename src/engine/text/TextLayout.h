// Pure text layout: UTF-8 clean-up, line breaking to a width given a function that measures a line, and
// the search for the largest size that fits. Lines break at spaces, between CJK characters (never before
// closing punctuation such as "，" or "。", never after opening brackets), at "\n", and inside a word only
// when the word alone is too wide. A paragraph of CJK text never ends on a line of one or two characters:
// the line above hands it a few.
//
// LIMITATIONS: no hyphenation, no bidirectional text, no Unicode line-breaking tables beyond these rules.
// DEPENDENCIES: none.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// The text with every invalid UTF-8 sequence replaced by U+FFFD, so outside text cannot upset the font code.
std::string SanitizeUtf8(std::string_view text);

using MeasureLine = std::function<int(std::string_view line)>;

// Lines of `text` no wider than `maxWidth` by `measure` (except a single character that is wider by itself).
// maxWidth <= 0 breaks only at "\n". Trailing spaces are dropped from broken lines.
std::vector<std::string> WrapLines(std::string_view text, int maxWidth, const MeasureLine& measure);

// The code points of valid UTF-8 (an invalid byte counts as U+FFFD).
std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, whose room is kept for the next text (measuring changing texts takes no memory).
void DecodeUtf8(std::string_view text, std::u32string& out);

// Whether text fits at a size: a check borrowed for the length of one call. Unlike std::function it copies
// nothing, so a check with many captures (best fit, every time a text changes) allocates nothing.
class FitsAt {
  public:
    FitsAt() = default;
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, FitsAt> && std::is_invocable_r_v<bool, F&, int>)
        FitsAt(F&& check)  // NOLINT(google-explicit-constructor): lambdas are passed as they are
        : check_(const_cast<void*>(static_cast<const void*>(std::addressof(check)))),
          call_([](void* c, int size) -> bool {
              return (*static_cast<std::remove_reference_t<F>*>(c))(size);
          }) {}
    bool operator()(int size) const { return call_(check_, size); }
    explicit operator bool() const { return call_ != nullptr; }

  private:
    void* check_ = nullptr;
    bool (*call_)(void*, int) = nullptr;
};

// The largest size in [low, high] that `fits` (low when none does), as a binary search with `fits` would
// find it, but led by `roughlyFits`, a cheap guess: the guess's best size is checked with `fits` and the
// search goes on from there only when the guess was wrong. A good guess costs two checks (one when the
// largest size fits) instead of a binary search's several. `fits` is taken to grow false with the size.
// `surelyTooBig`, when given, is asked about the size after one that fits, right after `fits` held for
// that one (it may use what that check learned); true spares measuring it.
int LargestFitting(int low, int high, const FitsAt& roughlyFits, const FitsAt& fits,
                   const FitsAt& surelyTooBig = {});

}  // namespace eng
