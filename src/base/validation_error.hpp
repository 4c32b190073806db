#pragma once

#include "base/shown_text.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace norva {

/// Why a server record was refused by `validate_server`.
enum class ServerValidationError {
    EmptyName,
    NameTooLong,
    NameHasControl,
    EmptyTags,
    TagTooLong,
    TooManyTags,
    InvalidIpAddress,
    EmptyPorts,
    InvalidPort,
    TooManyPorts,
    InvalidEnvironment,
    InvalidStatus,
    PurposeTooLong,
    NameHasDirectionControl,
    TagHasDirectionControl,
    EnvironmentHasDirectionControl,
    StatusHasDirectionControl,
    /// A zero-width space, a byte order mark, a direction mark or another format character
    /// that draws nothing, inside the name (`text::find_hidden_character`).
    NameHasInvisibleCharacter,
};

/// Why a site record was refused by `validate_site`.
enum class SiteValidationError {
    EmptyName,
    NameTooLong,
    NameHasControl,
    InvalidUrl,
    InvalidEnvironment,
    InvalidStatus,
    PurposeTooLong,
    TagTooLong,
    TooManyTags,
    NameHasDirectionControl,
    UrlHasDirectionControl,
    EnvironmentHasDirectionControl,
    StatusHasDirectionControl,
    TagHasDirectionControl,
    /// As `ServerValidationError::NameHasInvisibleCharacter`.
    NameHasInvisibleCharacter,
};

/// Why a record was refused. The general variants serve the name and tag rules of other
/// stores; `Server` and `Site` wrap the record validators' own sets.
struct ValidationError {
    struct EmptyName {
        bool operator==(const EmptyName&) const = default;
    };
    struct NameTooLong {
        std::uint64_t maximum;
        bool operator==(const NameTooLong&) const = default;
    };
    /// A tab, line break, NUL or other control character inside a one-line name.
    struct NameHasControl {
        bool operator==(const NameHasControl&) const = default;
    };
    /// A character that changes the text direction inside the one-line text `field` names
    /// ("Title"): `text::is_direction_control`.
    struct TextHasDirectionControl {
        std::string field;
        bool operator==(const TextHasDirectionControl&) const = default;
    };
    /// An invisible format character inside the one-line text `field` names.
    struct TextHasInvisibleCharacter {
        std::string field;
        bool operator==(const TextHasInvisibleCharacter&) const = default;
    };
    struct TagTooLong {
        bool operator==(const TagTooLong&) const = default;
    };
    struct TooManyTags {
        bool operator==(const TooManyTags&) const = default;
    };
    using Value = std::variant<EmptyName, NameTooLong, NameHasControl, TagTooLong, TooManyTags,
                               ServerValidationError, SiteValidationError, TextHasDirectionControl,
                               TextHasInvisibleCharacter>;
    Value value;
    /// For a name refused for an invisible character: which one, and where, so that the
    /// message names the code point and its position.
    std::optional<text::HiddenCharacter> hidden = std::nullopt;

    bool operator==(const ValidationError&) const = default;
};

/// The message of a one-line text refused for a character that changes the text direction:
/// `field` ("Server name") begins it.
[[nodiscard]] std::string direction_control_message(std::string_view field);
/// The user message of a server validation failure.
[[nodiscard]] std::string server_validation_message(ServerValidationError error);
/// The user message of a site validation failure.
[[nodiscard]] std::string site_validation_message(SiteValidationError error);
/// The user message of a validation failure (the inner message for `Server` and `Site`).
[[nodiscard]] std::string validation_message(const ValidationError& error);
/// The message of a refused one-line text that is not a name: the name rules' messages name
/// `field` ("Priority is required", "Title is too long (at most 200 characters)"); the
/// others are `validation_message`'s.
[[nodiscard]] std::string field_validation_message(const ValidationError& error,
                                                   std::string_view field);

/// Bare variant names, as the structured diagnostic form prints them.
[[nodiscard]] std::string server_validation_name(ServerValidationError error);
[[nodiscard]] std::string site_validation_name(SiteValidationError error);
/// Structured form: `EmptyName`, `NameTooLong(48)`, `Server(InvalidPort)`, `Site(InvalidUrl)`.
[[nodiscard]] std::string validation_structured(const ValidationError& error);

} // namespace norva
