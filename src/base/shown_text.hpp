#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Texts from files, the store and the user as they are shown among other text: which of their
/// characters make them show as another, the form a refused value is shown in, and names
/// isolated for direction.
namespace norva::text {

/// True for a Unicode format character (general category Cf) that draws nothing where it
/// stands: a zero-width space (U+200B), a byte order mark (U+FEFF), the direction marks
/// (U+200E, U+200F, U+061C), a soft hyphen, the invisible operators, the tag characters and
/// the others. Inside a one-line text it makes two texts that look the same differ. The
/// direction controls are format characters too (`is_direction_control`).
[[nodiscard]] bool is_invisible_format(char32_t c);

/// A character of a one-line text that makes it show as another: a direction control or an
/// invisible format character, with its place in the text (counted in characters from 1).
struct HiddenCharacter {
    char32_t code_point = 0;
    std::size_t position = 0;
    bool changes_direction = false;

    bool operator==(const HiddenCharacter&) const = default;
};

/// The first direction control or invisible format character of the text, or nothing.
/// The zero-width joiner and non-joiner pass where they visibly join or part letters: after
/// a virama (Indic conjuncts), the non-joiner between two Arabic-script letters that would
/// otherwise join (Persian), the joiner between two pictographs (an emoji sequence). Anywhere
/// else they draw nothing and are found.
[[nodiscard]] std::optional<HiddenCharacter> find_hidden_character(std::string_view s);

/// The code point as it is written in messages: "U+200B", "U+1F600".
[[nodiscard]] std::string code_point_text(char32_t c);

/// The refusal of a one-line text for the character found in it, naming the field, the code
/// point and its position: "Name has an invisible character U+200B at position 4", or "Name
/// has a character that changes the text direction, U+202E at position 5".
[[nodiscard]] std::string hidden_character_message(std::string_view field,
                                                   const HiddenCharacter& hidden);

/// The text for showing a refused value: every control character, direction control and
/// invisible format character written as its code point in brackets ("evil[U+202E]exe"), so
/// that none of them acts on what is shown. Other characters are kept as they are.
[[nodiscard]] std::string with_visible_code_points(std::string_view s);

/// The text wrapped in FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE when it holds
/// right-to-left letters or direction controls, so that it never reorders the text it stands
/// beside ("owns -> " and a Hebrew name). An isolate it leaves open is closed and a stray
/// closing one dropped, since either would end the wrap early. Left-to-right text is returned
/// as it is. For composing a shown text only, never for what is stored.
[[nodiscard]] std::string isolated(std::string_view s);

} // namespace norva::text
