/*
 * Checks what was entered for servers, sites and other named records, and gives back a normalised
 * copy or the first failure. The validators fill a fresh record field by field and return at the
 * first broken rule, so the order of the checks decides which message a form with several mistakes
 * shows. Length and character rules apply to the trimmed text, which is also what is returned. For
 * a refused server or site name, form_refusal then turns the bare error into a ValidationError and
 * looks up the invisible character again, which the error itself does not carry.
 */
#include "base/validation.hpp"

#include "base/limits.hpp"
#include "base/shown_text.hpp"
#include "base/text.hpp"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <optional>
#include <string>
#include <utility>

namespace norva {

namespace {

// Counts distinct ports, after repeated ones have been dropped.
constexpr std::size_t kPortCountMax = 32;
// This limit and the two below count characters, not bytes, so accented letters don't shorten what
// fits.
constexpr std::size_t kLabelMax = 64;
constexpr std::size_t kSitePurposeMax = 1024;
constexpr std::size_t kUrlMax = 2048;

// Compares with the ASCII digits directly, so the locale plays no part and negative char values
// are harmless.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A label (environment, status) must be present and fit its column.
bool is_valid_label(std::string_view trimmed) {
    return !trimmed.empty() && text::char_count(trimmed) <= kLabelMax;
}

// The trimmed label, or `invalid` when it is missing or too long, or `direction` when it holds
// a character that changes the text direction.
template <class Error>
std::expected<std::string, Error> accept_label(std::string_view raw, Error invalid,
                                               Error direction) {
    // Trimming first makes a label of spaces alone count as missing and keeps outer spaces out of
    // the length.
    std::string trimmed = text::trim(raw);
    if (!is_valid_label(trimmed))
        return std::unexpected(invalid);
    if (text::has_direction_control(trimmed))
        return std::unexpected(direction);
    return trimmed;
}

// The environment and status rules that servers and sites share, each failing with its own
// record's error: the trimmed labels put into `out`, or the first failure.
template <class Error, class Record>
std::optional<Error> accept_environment_and_status(const Record& input, Record& out) {
    // `Error` can't be deduced from the arguments, so callers name it. Both error types must have
    // the four enumerators used here.
    auto environment = accept_label(input.environment, Error::InvalidEnvironment,
                                    Error::EnvironmentHasDirectionControl);
    if (!environment)
        return environment.error();
    // Already stored when the status turns out to be refused, so on failure the caller must
    // discard `out`.
    out.environment = std::move(*environment);
    auto status =
        accept_label(input.status, Error::InvalidStatus, Error::StatusHasDirectionControl);
    if (!status)
        return status.error();
    out.status = std::move(*status);
    return std::nullopt;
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

// One port piece, already trimmed and not empty: an optional plus sign and ASCII digits
// (leading zeros allowed) whose value is 1 to 65535.
std::optional<unsigned> parse_port(std::string_view piece) {
    // Removes one plus sign: "+0443" gives 443, while "++80" fails on the second plus and "+"
    // alone on the empty rest.
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : piece) {
        if (!is_digit(c))
            return std::nullopt;
        // The value is at most 65535 before this step, so the result is at most 655359 and fits.
        // "70000" is refused at its last digit.
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Stop before a long run of digits can overflow.
        if (value > 65535)
            return std::nullopt;
    }
    // "0" and "000" pass the digit loop but are not usable ports.
    if (value == 0)
        return std::nullopt;
    return value;
}

// The ports text normalised to distinct values in first-seen order, joined with ", ".
std::expected<std::string, ServerValidationError> normalise_ports(std::string_view ports) {
    // Compared as numbers, so different spellings of a port are one entry: "443, 80,,0443" becomes
    // "443, 80".
    std::vector<unsigned> values;
    for (const auto& raw : text::split(ports, ',')) {
        std::string piece = text::trim(raw);
        if (piece.empty())
            continue;
        auto value = parse_port(piece);
        // One bad piece refuses the whole text at once, even if there would also be too many
        // ports.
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
    // Reached with an empty text or one of commas and spaces alone, because empty pieces are
    // skipped rather than refused.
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

bool any_direction_control(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        if (text::has_direction_control(t))
            return true;
    return false;
}

bool is_valid_url(std::string_view url) {
    const std::optional<std::string_view> rest = after_http_scheme(url);
    if (!rest || rest->empty())
        return false;
    // Decoding the whole address, scheme included, makes the limit count characters and lets the
    // loop find white space outside ASCII, such as U+00A0.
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
    // Neither prefix is the start of the other, so the order doesn't matter. The result is a view
    // into `url` and is valid only as long as the text behind it.
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
        if (url.starts_with(scheme))
            return url.substr(scheme.size());
    return std::nullopt;
}

std::optional<IpAddressBytes> parse_ip_address_bytes(std::string_view text) {
    // inet_pton reads up to a NUL; the text must be the address and nothing more.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // A string_view need not end in a NUL, which inet_pton relies on, hence the copy.
    const std::string terminated(text);
    IpAddressBytes address;
    // IPv4 is tried first and fills only the first four bytes; `family` then keeps its default.
    // inet_pton looks up no names, so a host name fails both attempts.
    if (::inet_pton(AF_INET, terminated.c_str(), address.bytes.data()) == 1)
        return address;
    address.family = 6;
    if (::inet_pton(AF_INET6, terminated.c_str(), address.bytes.data()) == 1)
        return address;
    return std::nullopt;
}

bool is_ip_address(std::string_view text) {
    return parse_ip_address_bytes(text).has_value();
}

std::expected<ServerInput, ServerValidationError> validate_server(const ServerInput& input) {
    using E = ServerValidationError;
    ServerInput out;

    out.name = text::trim(input.name);
    if (out.name.empty())
        return std::unexpected(E::EmptyName);
    if (text::char_count(out.name) > limits::kNameMax)
        return std::unexpected(E::NameTooLong);
    // Separate from the search below, which doesn't report control characters. Trimming has
    // already removed a newline or tab at the ends, so only one inside the name is refused here.
    if (text::has_control(out.name))
        return std::unexpected(E::NameHasControl);
    if (const auto hidden = text::find_hidden_character(out.name))
        return std::unexpected(hidden->changes_direction ? E::NameHasDirectionControl
                                                         : E::NameHasInvisibleCharacter);

    // Nothing back means that a tag was too long; an empty list is a success and is judged
    // separately.
    auto tags = accept_tags(input.tags);
    if (!tags)
        return std::unexpected(E::TagTooLong);
    if (tags->empty())
        return std::unexpected(E::EmptyTags);
    // The count is taken after duplicates and empty pieces are gone, so 25 entries with 5 repeats
    // still pass at a limit of 20.
    if (tags->size() > limits::kTagCountMax)
        return std::unexpected(E::TooManyTags);
    if (any_direction_control(*tags))
        return std::unexpected(E::TagHasDirectionControl);
    out.tags = std::move(*tags);

    out.ip_address = text::trim(input.ip_address);
    // An empty address fails here too, so it needs no error of its own.
    if (!is_ip_address(out.ip_address))
        return std::unexpected(E::InvalidIpAddress);

    auto ports = normalise_ports(input.ports);
    if (!ports)
        return std::unexpected(ports.error());
    out.ports = std::move(*ports);

    if (const std::optional<E> failed = accept_environment_and_status<E>(input, out))
        return std::unexpected(*failed);

    // The servers table stores at most kServerPurposeMax characters; refusing a longer text
    // here gives the user a message instead of a database failure.
    out.purpose = text::trim(input.purpose);
    if (text::char_count(out.purpose) > kServerPurposeMax)
        return std::unexpected(E::PurposeTooLong);
    // A missing purpose is not an error for a server: the trimmed name takes its place.
    if (out.purpose.empty())
        out.purpose = out.name;

    return out;
}

std::expected<SiteInput, SiteValidationError> validate_site(const SiteInput& input) {
    using E = SiteValidationError;
    SiteInput out;

    // The name follows the same steps as a server's, with the site's own errors.
    out.name = text::trim(input.name);
    if (out.name.empty())
        return std::unexpected(E::EmptyName);
    if (text::char_count(out.name) > limits::kNameMax)
        return std::unexpected(E::NameTooLong);
    if (text::has_control(out.name))
        return std::unexpected(E::NameHasControl);
    if (const auto hidden = text::find_hidden_character(out.name))
        return std::unexpected(hidden->changes_direction ? E::NameHasDirectionControl
                                                         : E::NameHasInvisibleCharacter);

    out.url = text::trim(input.url);
    if (!is_valid_url(out.url))
        return std::unexpected(E::InvalidUrl);
    // The URL check refuses white space, and direction controls are not white space, so they need
    // this test.
    if (text::has_direction_control(out.url))
        return std::unexpected(E::UrlHasDirectionControl);

    if (const std::optional<E> failed = accept_environment_and_status<E>(input, out))
        return std::unexpected(*failed);

    // May stay empty: a site's name is not put in its place.
    out.purpose = text::trim(input.purpose);
    if (text::char_count(out.purpose) > kSitePurposeMax)
        return std::unexpected(E::PurposeTooLong);

    // Unlike servers, a site may carry no tags at all.
    auto tags = accept_tags(input.tags);
    if (!tags)
        return std::unexpected(E::TagTooLong);
    if (tags->size() > limits::kTagCountMax)
        return std::unexpected(E::TooManyTags);
    if (any_direction_control(*tags))
        return std::unexpected(E::TagHasDirectionControl);
    out.tags = std::move(*tags);

    return out;
}

namespace {

// Takes the name as it was entered and trims it again, so that the position matches the text the
// validator saw: for two spaces, "web" and U+200B it is 4, not 6. Other errors leave `hidden` as
// it was constructed.
template <class Error> ValidationError with_hidden_character(Error error, std::string_view name) {
    ValidationError refusal{error};
    if (error == Error::NameHasInvisibleCharacter)
        refusal.hidden = text::find_hidden_character(text::trim(name));
    return refusal;
}

} // namespace

// `name` must be the one that validate_server refused, or the character reported would belong to
// another text.
ValidationError form_refusal(ServerValidationError error, std::string_view name) {
    return with_hidden_character(error, name);
}

ValidationError form_refusal(SiteValidationError error, std::string_view name) {
    return with_hidden_character(error, name);
}

// The same name rules for records that bring their own limit and field name. `maximum` is
// inclusive and is passed on in the error, so the message can state it; `field` is used only in
// the refusals for direction controls and invisible characters.
std::expected<std::string, ValidationError>
validate_name(std::string_view name, std::size_t maximum, std::string_view field) {
    std::string trimmed = text::trim(name);
    if (trimmed.empty())
        return std::unexpected(ValidationError{ValidationError::EmptyName{}});
    if (text::char_count(trimmed) > maximum)
        return std::unexpected(ValidationError{ValidationError::NameTooLong{maximum}});
    if (text::has_control(trimmed))
        return std::unexpected(ValidationError{ValidationError::NameHasControl{}});
    if (const auto hidden = text::find_hidden_character(trimmed)) {
        if (hidden->changes_direction)
            return std::unexpected(
                ValidationError{ValidationError::TextHasDirectionControl{std::string(field)}});
        // The character found goes along with the error, so no second search is needed as in
        // form_refusal.
        return std::unexpected(ValidationError{
            ValidationError::TextHasInvisibleCharacter{std::string(field)}, *hidden});
    }
    return trimmed;
}

} // namespace norva
