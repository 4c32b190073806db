/*
 * Turns refusal codes into text, in two forms: sentences for the user and bare names for
 * diagnostics. The server and site enums are handled by plain switches; the general
 * ValidationError is a variant, opened with std::visit, whose handlers delegate to those switches
 * when it holds one of the enums. Before choosing by variant, validation_message looks for the
 * optional hidden-character detail, which gives a more exact sentence. field_validation_message
 * rewords the three general name rules for another field and hands the rest back to
 * validation_message. The functions keep no state and can be called in any order.
 */
#include "base/validation_error.hpp"

namespace norva {

namespace {

// Inherits the call operator of each lambda given to it, so std::visit chooses a handler by
// ordinary overload resolution. A handler that names its type beats a generic `const auto&` one,
// which therefore serves as the fallback wherever it appears.
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };
// Spelled out for clang before 17, which deduces no aggregate's arguments (the fuzz build).
template <class... Ts> overloaded(Ts...) -> overloaded<Ts...>;

// Servers and sites keep their environment and status under one rule, so one text each.
constexpr const char* kEnvironmentRequired =
    "Environment is required and must be 64 characters or fewer";
// One code stands for both an empty and an overlong value, so the sentence has to state both
// conditions.
constexpr const char* kStatusRequired = "Status is required and must be 64 characters or fewer";

} // namespace

// Kept outside the unnamed namespace because the header declares it and the business name check
// builds its refusal with it. The field is copied into a string first, since a string_view is not
// joined to a literal with `+` here.
std::string direction_control_message(std::string_view field) {
    return std::string(field) + " must not contain characters that change the text direction";
}

namespace {

// The general wording, used when the error carries no detail of which character was found.
std::string invisible_character_message(std::string_view field) {
    return std::string(field) + " must not contain invisible characters";
}

/// The field a name refused for a hidden character is about, as its message begins.
std::optional<std::string> hidden_character_field(const ValidationError& error) {
    // The handlers spell out their return type because std::visit needs the same type from each of
    // them, and a bare literal or nullopt would deduce a different one. An empty result tells
    // validation_message to ignore the hidden detail and use the ordinary text.
    return std::visit(
        overloaded{
            [](ServerValidationError e) -> std::optional<std::string> {
                // Only the two codes about the name qualify. A direction control in a tag,
                // environment or status gives nullopt, so a hidden detail set beside such a code
                // would not change its message.
                if (e == ServerValidationError::NameHasDirectionControl ||
                    e == ServerValidationError::NameHasInvisibleCharacter)
                    return "Server name";
                return std::nullopt;
            },
            [](SiteValidationError e) -> std::optional<std::string> {
                // The site enum is a separate type with its own numbering, so it needs its own
                // handler even though the enumerators share their spelling.
                if (e == SiteValidationError::NameHasDirectionControl ||
                    e == SiteValidationError::NameHasInvisibleCharacter)
                    return "Site name";
                return std::nullopt;
            },
            [](const ValidationError::TextHasDirectionControl& e) -> std::optional<std::string> {
                // The general variants carry their field with them, so the label is whatever the
                // creator of the error stored, for example "Title".
                return e.field;
            },
            [](const ValidationError::TextHasInvisibleCharacter& e) -> std::optional<std::string> {
                return e.field;
            },
            [](const auto&) -> std::optional<std::string> { return std::nullopt; },
        },
        error.value);
}

} // namespace

// The switch has no default, which lets a compiler that checks enum switches warn when a new
// enumerator has no text. The limits in these sentences are literal text, so a changed limit in
// the validator has to be changed here too.
std::string server_validation_message(ServerValidationError error) {
    switch (error) {
    case ServerValidationError::EmptyName:
        return "Server name is required";
    case ServerValidationError::NameTooLong:
        return "Server name must be 160 characters or fewer";
    case ServerValidationError::NameHasControl:
        return "Server name must not contain control characters";
    case ServerValidationError::EmptyTags:
        return "Enter at least one tag";
    case ServerValidationError::TagTooLong:
        return "Tags must be 48 characters or fewer";
    case ServerValidationError::TooManyTags:
        return "A server can have at most 20 tags";
    case ServerValidationError::InvalidIpAddress:
        return "Enter a valid IPv4 or IPv6 address";
    case ServerValidationError::EmptyPorts:
        return "Enter at least one port";
    case ServerValidationError::InvalidPort:
        return "Ports must be numbers from 1 to 65535, separated by commas";
    case ServerValidationError::TooManyPorts:
        return "A server can have at most 32 ports";
    case ServerValidationError::InvalidEnvironment:
        return kEnvironmentRequired;
    case ServerValidationError::InvalidStatus:
        return kStatusRequired;
    // The number below is not built from kServerPurposeMax; the two have to be kept equal by hand.
    case ServerValidationError::PurposeTooLong:
        // The servers table holds at most 240 characters of purpose, so the validator says so
        // rather than letting a longer text fail later as a database error.
        return "Purpose must be 240 characters or fewer";
    case ServerValidationError::NameHasDirectionControl:
        return direction_control_message("Server name");
    case ServerValidationError::TagHasDirectionControl:
        return direction_control_message("Tags");
    case ServerValidationError::EnvironmentHasDirectionControl:
        return direction_control_message("Environment");
    case ServerValidationError::StatusHasDirectionControl:
        return direction_control_message("Status");
    case ServerValidationError::NameHasInvisibleCharacter:
        return invisible_character_message("Server name");
    }
    // Reached only by a value outside the enumerators, which yields an empty string.
    return {};
}

// Follows the same pattern as the server switch, but the rules differ: a site has no codes for
// missing tags, addresses or ports, and its purpose limit is 1,024 rather than 240.
std::string site_validation_message(SiteValidationError error) {
    switch (error) {
    case SiteValidationError::EmptyName:
        return "Site name is required";
    case SiteValidationError::NameTooLong:
        return "Site name must be 160 characters or fewer";
    case SiteValidationError::NameHasControl:
        return "Site name must not contain control characters";
    case SiteValidationError::InvalidUrl:
        return "Enter a URL beginning with http:// or https://";
    case SiteValidationError::InvalidEnvironment:
        return kEnvironmentRequired;
    case SiteValidationError::InvalidStatus:
        return kStatusRequired;
    case SiteValidationError::PurposeTooLong:
        return "Purpose must be 1,024 characters or fewer";
    case SiteValidationError::TagTooLong:
        return "Tags must be 48 characters or fewer";
    case SiteValidationError::TooManyTags:
        return "A site can have at most 20 tags";
    case SiteValidationError::NameHasDirectionControl:
        return direction_control_message("Site name");
    case SiteValidationError::UrlHasDirectionControl:
        return direction_control_message("URL");
    case SiteValidationError::EnvironmentHasDirectionControl:
        return direction_control_message("Environment");
    case SiteValidationError::StatusHasDirectionControl:
        return direction_control_message("Status");
    case SiteValidationError::TagHasDirectionControl:
        return direction_control_message("Tags");
    case SiteValidationError::NameHasInvisibleCharacter:
        return invisible_character_message("Site name");
    }
    return {};
}

// The hidden detail is tried first and counts only if the error is about a name or a one-line
// text. For example, NameHasInvisibleCharacter from a server with `hidden` set gives a sentence
// about "Server name" and that character; with `hidden` empty the same code falls through to
// "Server name must not contain invisible characters".
std::string validation_message(const ValidationError& error) {
    if (error.hidden)
        if (const std::optional<std::string> field = hidden_character_field(error))
            return text::hidden_character_message(*field, *error.hidden);
    // There is no generic handler here on purpose of completeness: a new alternative in
    // ValidationError::Value stops this from compiling until it is given a sentence.
    return std::visit(
        overloaded{
            [](const ValidationError::EmptyName&) -> std::string { return "Name is required"; },
            [](const ValidationError::NameTooLong& e) -> std::string {
                // The limit travels inside the error because different stores use different ones;
                // a maximum of 48 gives "Name must be 48 characters or fewer".
                return "Name must be " + std::to_string(e.maximum) + " characters or fewer";
            },
            [](const ValidationError::NameHasControl&) -> std::string {
                return "Name must not contain control characters";
            },
            [](const ValidationError::TagTooLong&) -> std::string {
                return "Tags must be 48 characters or fewer";
            },
            [](const ValidationError::TooManyTags&) -> std::string {
                // Says "record" because this general variant does not know which kind of record
                // was refused, unlike the server and site codes.
                return "A record can have at most 20 tags";
            },
            [](ServerValidationError e) { return server_validation_message(e); },
            [](SiteValidationError e) { return site_validation_message(e); },
            [](const ValidationError::TextHasDirectionControl& e) {
                return direction_control_message(e.field);
            },
            [](const ValidationError::TextHasInvisibleCharacter& e) {
                return invisible_character_message(e.field);
            },
        },
        error.value);
}

// Only EmptyName, NameTooLong and NameHasControl use `field`. Any other alternative goes to
// validation_message with the whole error, so its hidden detail is still honoured, and a text
// refusal is labelled with the field stored in the error, not with the argument.
std::string field_validation_message(const ValidationError& error, std::string_view field) {
    const std::string named(field);
    return std::visit(overloaded{
                          [&](const ValidationError::EmptyName&) { return named + " is required"; },
                          [&](const ValidationError::NameTooLong& e) {
                              // With the field "Priority" and a maximum of 64 this gives "Priority
                              // is too long (at most 64 characters)".
                              return named + " is too long (at most " + std::to_string(e.maximum) +
                                     " characters)";
                          },
                          [&](const ValidationError::NameHasControl&) {
                              return named + " must not contain control characters";
                          },
                          [&](const auto&) { return validation_message(error); },
                      },
                      error.value);
}

// The strings repeat the enumerators' spelling by hand, so renaming an enumerator means changing
// its string as well.
std::string server_validation_name(ServerValidationError error) {
    switch (error) {
    case ServerValidationError::EmptyName:
        return "EmptyName";
    case ServerValidationError::NameTooLong:
        return "NameTooLong";
    case ServerValidationError::NameHasControl:
        return "NameHasControl";
    case ServerValidationError::EmptyTags:
        return "EmptyTags";
    case ServerValidationError::TagTooLong:
        return "TagTooLong";
    case ServerValidationError::TooManyTags:
        return "TooManyTags";
    case ServerValidationError::InvalidIpAddress:
        return "InvalidIpAddress";
    case ServerValidationError::EmptyPorts:
        return "EmptyPorts";
    case ServerValidationError::InvalidPort:
        return "InvalidPort";
    case ServerValidationError::TooManyPorts:
        return "TooManyPorts";
    case ServerValidationError::InvalidEnvironment:
        return "InvalidEnvironment";
    case ServerValidationError::InvalidStatus:
        return "InvalidStatus";
    case ServerValidationError::PurposeTooLong:
        return "PurposeTooLong";
    case ServerValidationError::NameHasDirectionControl:
        return "NameHasDirectionControl";
    case ServerValidationError::TagHasDirectionControl:
        return "TagHasDirectionControl";
    case ServerValidationError::EnvironmentHasDirectionControl:
        return "EnvironmentHasDirectionControl";
    case ServerValidationError::StatusHasDirectionControl:
        return "StatusHasDirectionControl";
    case ServerValidationError::NameHasInvisibleCharacter:
        return "NameHasInvisibleCharacter";
    }
    // A value outside the enumerators gives an empty name, which validation_structured would print
    // as "Server()".
    return {};
}

// Many names here equal those of the server enum, such as EmptyName, so the result alone does not
// tell which kind of record was refused; validation_structured adds the wrapper that does.
std::string site_validation_name(SiteValidationError error) {
    switch (error) {
    case SiteValidationError::EmptyName:
        return "EmptyName";
    case SiteValidationError::NameTooLong:
        return "NameTooLong";
    case SiteValidationError::NameHasControl:
        return "NameHasControl";
    case SiteValidationError::InvalidUrl:
        return "InvalidUrl";
    case SiteValidationError::InvalidEnvironment:
        return "InvalidEnvironment";
    case SiteValidationError::InvalidStatus:
        return "InvalidStatus";
    case SiteValidationError::PurposeTooLong:
        return "PurposeTooLong";
    case SiteValidationError::TagTooLong:
        return "TagTooLong";
    case SiteValidationError::TooManyTags:
        return "TooManyTags";
    case SiteValidationError::NameHasDirectionControl:
        return "NameHasDirectionControl";
    case SiteValidationError::UrlHasDirectionControl:
        return "UrlHasDirectionControl";
    case SiteValidationError::EnvironmentHasDirectionControl:
        return "EnvironmentHasDirectionControl";
    case SiteValidationError::StatusHasDirectionControl:
        return "StatusHasDirectionControl";
    case SiteValidationError::TagHasDirectionControl:
        return "TagHasDirectionControl";
    case SiteValidationError::NameHasInvisibleCharacter:
        return "NameHasInvisibleCharacter";
    }
    return {};
}

// The hidden detail is not printed: two errors that differ only in `hidden` compare unequal yet
// give the same text here. As in validation_message, the lack of a generic handler makes a new
// alternative a compile error.
std::string validation_structured(const ValidationError& error) {
    return std::visit(
        overloaded{
            [](const ValidationError::EmptyName&) -> std::string { return "EmptyName"; },
            [](const ValidationError::NameTooLong& e) -> std::string {
                return "NameTooLong(" + std::to_string(e.maximum) + ")";
            },
            [](const ValidationError::NameHasControl&) -> std::string { return "NameHasControl"; },
            [](const ValidationError::TagTooLong&) -> std::string { return "TagTooLong"; },
            [](const ValidationError::TooManyTags&) -> std::string { return "TooManyTags"; },
            [](ServerValidationError e) { return "Server(" + server_validation_name(e) + ")"; },
            [](SiteValidationError e) { return "Site(" + site_validation_name(e) + ")"; },
            [](const ValidationError::TextHasDirectionControl& e) -> std::string {
                // The field is put between quotes as it is, so "Title" gives
                // TextHasDirectionControl("Title").
                return "TextHasDirectionControl(\"" + e.field + "\")";
            },
            [](const ValidationError::TextHasInvisibleCharacter& e) -> std::string {
                return "TextHasInvisibleCharacter(\"" + e.field + "\")";
            },
        },
        error.value);
}

} // namespace norva
