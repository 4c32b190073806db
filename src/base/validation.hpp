#pragma once

#include "base/validation_error.hpp"

#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// A server as the editor, a grid cell or an import hands it over (and as validated).
struct ServerInput {
    std::string name;
    std::vector<std::string> tags;
    std::string ip_address;
    std::string ports;
    std::string environment;
    std::string status;
    std::string purpose;

    bool operator==(const ServerInput&) const = default;
};

/// A site as the editor, a grid cell or an import hands it over (and as validated).
struct SiteInput {
    std::string name;
    std::string url;
    std::string environment;
    std::string status;
    std::string purpose;
    std::vector<std::string> tags;

    bool operator==(const SiteInput&) const = default;
};

/// Longest stored server purpose (the table's own limit).
inline constexpr std::size_t kServerPurposeMax = 240;

// A name, tag, environment, status or URL is one line that lists and fields show as it is: a
// character that changes the text direction would make it show as another, so it is refused;
// so is, in a name, an invisible format character (a zero-width space, a byte order mark, a
// direction mark), which would make two names that look the same differ.

/// Check and normalise a server: the trimmed, de-duplicated record, or the first failure.
[[nodiscard]] std::expected<ServerInput, ServerValidationError>
validate_server(const ServerInput& input);
/// Check and normalise a site: the trimmed, de-duplicated record, or the first failure.
[[nodiscard]] std::expected<SiteInput, SiteValidationError> validate_site(const SiteInput& input);
/// The refusal of a server or site as a form says it: a name refused for an invisible
/// character carries which one and where (`ValidationError::hidden`), so the message names
/// its code point and position; other refusals are the error as it is (a direction control
/// keeps the message that has always named it).
[[nodiscard]] ValidationError form_refusal(ServerValidationError error, std::string_view name);
[[nodiscard]] ValidationError form_refusal(SiteValidationError error, std::string_view name);
/// Trim a name and check it holds 1 to `maximum` characters and, being one line, no control
/// character (a tab or line break inside it included), no character that changes the text
/// direction and no invisible format character; the refusal names the text as `field`
/// ("Title"), and an invisible character's code point and position.
[[nodiscard]] std::expected<std::string, ValidationError>
validate_name(std::string_view name, std::size_t maximum, std::string_view field = "Name");

/// What follows the scheme of an address that begins with "https://" or "http://" (exactly
/// so, in lower case): the one rule for which addresses may be opened in a browser, shared by
/// site URLs and documentation links. Nothing for any other beginning.
[[nodiscard]] std::optional<std::string_view> after_http_scheme(std::string_view url);

/// An IP address in network byte order: the first 4 bytes for IPv4, all 16 for IPv6.
struct IpAddressBytes {
    int family = 4; ///< 4 or 6
    std::array<unsigned char, 16> bytes{};
};

/// The whole text read as an address by the system's `inet_pton`: dotted IPv4 of four decimal
/// parts 0-255 without leading zeros (they read as octal elsewhere), or IPv6 in its standard
/// forms (hexadecimal groups of one to four digits, one "::" standing for at least one group,
/// an IPv4 tail). No blanks, zone, brackets, port or prefix; a text holding a NUL is none.
[[nodiscard]] std::optional<IpAddressBytes> parse_ip_address_bytes(std::string_view text);

/// Whole-text address check used by the server validator.
[[nodiscard]] bool is_ip_address(std::string_view text);

} // namespace norva
