#include "base/validation.hpp"

#include "base/limits.hpp"
#include "base/text.hpp"

#include <optional>

namespace norva {

namespace {

constexpr std::size_t kPortCountMax = 32;
constexpr std::size_t kLabelMax = 64;
constexpr std::size_t kSitePurposeMax = 1024;
constexpr std::size_t kUrlMax = 2048;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A label (environment, status) must be present and fit its column.
bool is_valid_label(std::string_view trimmed) {
    return !trimmed.empty() && text::char_count(trimmed) <= kLabelMax;
}

// The tag walk shared by servers and sites: trimmed, empties and ASCII-case duplicates
// skipped, first spelling kept. Gives nothing when an accepted tag would be too long; the
// caller checks the count, because skipped pieces must not count toward it.
std::optional<std::vector<std::string>> accept_tags(const std::vector<std::string>& tags) {
    std::vector<std::string> accepted;
    for (const auto& raw : tags) {
        std::string tag = text::trim(raw);
        if (tag.empty())
            continue;
        bool duplicate = false;
        for (const auto& seen : accepted)
            if (text::ascii_iequals(seen, tag)) {
                duplicate = true;
                break;
            }
        if (duplicate)
            continue;
        if (text::char_count(tag) > limits::kTagMax)
            return std::nullopt;
        accepted.push_back(std::move(tag));
    }
    return accepted;
}

// One group of an IPv6 address: one to four hexadecimal digits.
bool is_hex_group(std::string_view s) {
    if (s.empty() || s.size() > 4)
        return false;
    for (char c : s)
        if (!is_hex_digit(c))
            return false;
    return true;
}

// Counts the 16-bit groups of one side of an IPv6 address (the text before or after the
// double colon, or the whole address). `may_end_in_ipv4` allows a dotted tail, which stands
// for two groups. Gives nothing when the side is malformed.
std::optional<std::size_t> ipv6_side_groups(std::string_view side, bool may_end_in_ipv4) {
    if (side.empty())
        return 0;
    auto pieces = text::split(side, ':');
    std::size_t groups = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& piece = pieces[i];
        if (is_hex_group(piece)) {
            ++groups;
        } else if (may_end_in_ipv4 && i + 1 == pieces.size() && is_ipv4_address(piece)) {
            groups += 2;
        } else {
            return std::nullopt;
        }
    }
    return groups;
}

bool is_ipv6_address(std::string_view s) {
    auto gap = s.find("::");
    if (gap == std::string_view::npos) {
        auto groups = ipv6_side_groups(s, true);
        return groups && *groups == 8;
    }
    // Only one double colon; ":::" is caught here too, as a second match one place on.
    if (s.find("::", gap + 1) != std::string_view::npos)
        return false;
    std::string_view head = s.substr(0, gap);
    std::string_view tail = s.substr(gap + 2);
    auto head_groups = ipv6_side_groups(head, false);
    auto tail_groups = ipv6_side_groups(tail, true);
    // The double colon stands for at least one zero group.
    return head_groups && tail_groups && *head_groups + *tail_groups <= 7;
}

// One port piece, already trimmed and not empty: an optional plus sign and ASCII digits
// (leading zeros allowed) whose value is 1 to 65535.
std::optional<unsigned> parse_port(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : piece) {
        if (!is_digit(c))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Stop before a long run of digits can overflow.
        if (value > 65535)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

// The ports text normalised to distinct values in first-seen order, joined with ", ".
std::expected<std::string, ServerValidationError> normalise_ports(std::string_view ports) {
    std::vector<unsigned> values;
    for (const auto& raw : text::split(ports, ',')) {
        std::string piece = text::trim(raw);
        if (piece.empty())
            continue;
        auto value = parse_port(piece);
        if (!value)
            return std::unexpected(ServerValidationError::InvalidPort);
        bool taken = false;
        for (unsigned v : values)
            if (v == *value) {
                taken = true;
                break;
            }
        if (!taken)
            values.push_back(*value);
    }
    if (values.empty())
        return std::unexpected(ServerValidationError::EmptyPorts);
    if (values.size() > kPortCountMax)
        return std::unexpected(ServerValidationError::TooManyPorts);
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += std::to_string(values[i]);
    }
    return out;
}

bool is_valid_url(std::string_view url) {
    const std::optional<std::string_view> rest = after_http_scheme(url);
    if (!rest || rest->empty())
        return false;
    auto chars = text::decode(url);
    if (chars.size() > kUrlMax)
        return false;
    for (char32_t c : chars)
        if (text::is_white_space(c))
            return false;
    return true;
}

} // namespace

std::optional<std::string_view> after_http_scheme(std::string_view url) {
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
        if (url.starts_with(scheme))
            return url.substr(scheme.size());
    return std::nullopt;
}

bool is_ipv4_address(std::string_view text) {
    auto parts = text::split(text, '.');
    if (parts.size() != 4)
        return false;
    for (const auto& part : parts) {
        if (part.empty() || part.size() > 3)
            return false;
        for (char c : part)
            if (!is_digit(c))
                return false;
        if (part.size() > 1 && part.front() == '0')
            return false;
        if (std::stoi(part) > 255)
            return false;
    }
    return true;
}

bool is_ip_address(std::string_view text) {
    return is_ipv4_address(text) || is_ipv6_address(text);
}

std::expected<ServerInput, ServerValidationError> validate_server(const ServerInput& input) {
    using E = ServerValidationError;
    ServerInput out;

    out.name = text::trim(input.name);
    if (out.name.empty())
        return std::unexpected(E::EmptyName);
    if (text::char_count(out.name) > limits::kNameMax)
        return std::unexpected(E::NameTooLong);
    if (text::has_control(out.name))
        return std::unexpected(E::NameHasControl);

    auto tags = accept_tags(input.tags);
    if (!tags)
        return std::unexpected(E::TagTooLong);
    if (tags->empty())
        return std::unexpected(E::EmptyTags);
    if (tags->size() > limits::kTagCountMax)
        return std::unexpected(E::TooManyTags);
    out.tags = std::move(*tags);

    out.ip_address = text::trim(input.ip_address);
    if (!is_ip_address(out.ip_address))
        return std::unexpected(E::InvalidIpAddress);

    auto ports = normalise_ports(input.ports);
    if (!ports)
        return std::unexpected(ports.error());
    out.ports = std::move(*ports);

    out.environment = text::trim(input.environment);
    if (!is_valid_label(out.environment))
        return std::unexpected(E::InvalidEnvironment);

    out.status = text::trim(input.status);
    if (!is_valid_label(out.status))
        return std::unexpected(E::InvalidStatus);

    // The servers table stores at most kServerPurposeMax characters; refusing a longer text
    // here gives the user a message instead of a database failure.
    out.purpose = text::trim(input.purpose);
    if (text::char_count(out.purpose) > kServerPurposeMax)
        return std::unexpected(E::PurposeTooLong);
    if (out.purpose.empty())
        out.purpose = out.name;

    return out;
}

std::expected<SiteInput, SiteValidationError> validate_site(const SiteInput& input) {
    using E = SiteValidationError;
    SiteInput out;

    out.name = text::trim(input.name);
    if (out.name.empty())
        return std::unexpected(E::EmptyName);
    if (text::char_count(out.name) > limits::kNameMax)
        return std::unexpected(E::NameTooLong);
    if (text::has_control(out.name))
        return std::unexpected(E::NameHasControl);

    out.url = text::trim(input.url);
    if (!is_valid_url(out.url))
        return std::unexpected(E::InvalidUrl);

    out.environment = text::trim(input.environment);
    if (!is_valid_label(out.environment))
        return std::unexpected(E::InvalidEnvironment);

    out.status = text::trim(input.status);
    if (!is_valid_label(out.status))
        return std::unexpected(E::InvalidStatus);

    out.purpose = text::trim(input.purpose);
    if (text::char_count(out.purpose) > kSitePurposeMax)
        return std::unexpected(E::PurposeTooLong);

    // Unlike servers, a site may carry no tags at all.
    auto tags = accept_tags(input.tags);
    if (!tags)
        return std::unexpected(E::TagTooLong);
    if (tags->size() > limits::kTagCountMax)
        return std::unexpected(E::TooManyTags);
    out.tags = std::move(*tags);

    return out;
}

std::expected<std::string, ValidationError> validate_name(std::string_view name,
                                                          std::size_t maximum) {
    std::string trimmed = text::trim(name);
    if (trimmed.empty())
        return std::unexpected(ValidationError{ValidationError::EmptyName{}});
    if (text::char_count(trimmed) > maximum)
        return std::unexpected(ValidationError{ValidationError::NameTooLong{maximum}});
    if (text::has_control(trimmed))
        return std::unexpected(ValidationError{ValidationError::NameHasControl{}});
    return trimmed;
}

} // namespace norva
