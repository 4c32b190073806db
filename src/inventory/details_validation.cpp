/*
 * Cleans an inventory record in place and refuses it at the first broken rule. Texts are trimmed
 * first, so the later checks measure what will be kept. Tags are split, de-duplicated and joined
 * again, and the entry's kind then decides whether host names and dates or ports are checked. The
 * helpers hold no state, but several rely on their caller having tested the input, so the order of
 * the checks matters.
 */
#include "inventory/details_validation.hpp"

#include "base/limits.hpp"
#include "base/shown_text.hpp"
#include "base/text.hpp"
#include "base/validation_error.hpp"
#include "servers/endpoints.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace norva {

namespace {

// This limit and the protocol's are typed out as digits in the messages below, so change each
// together with its message.
constexpr std::size_t kFieldMaxChars = 2048;
constexpr std::size_t kProtocolMaxChars = 40;
constexpr std::size_t kHostNameMaxBytes = 253;
constexpr std::size_t kLabelMaxChars = 63;

constexpr std::string_view kFieldMessage = "Each field must be 2048 characters or fewer";
// The check behind this text and the business one uses `limits::kNameMax`, so the 160 typed here
// must follow that constant.
constexpr std::string_view kNameMessage = "Choose a type and enter a name of 1 to 160 characters";
constexpr std::string_view kBusinessMessage = "Business name must be 160 characters or fewer";
constexpr std::string_view kNameControlMessage = "Name must not contain control characters";
constexpr std::string_view kBusinessControlMessage =
    "Business name must not contain control characters";
constexpr std::string_view kProtocolMessage =
    "Use a protocol of at most 40 characters and TCP, UDP or Unspecified transport";
constexpr std::string_view kDateMessage =
    "Use valid YYYY-MM-DD dates; expiry cannot precede registration";
constexpr std::string_view kPortsMessage = "Ports must be comma-separated numbers from 1 to 65535";

/// The full-width comma, which East Asian keyboards type in place of ",".
constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";

AppError refusal(std::string_view text, std::string_view field = {}) {
    return invalid_field(std::string(text), std::string(field));
}

// Plain ASCII ranges do not depend on the locale, and they refuse every byte of a non-ASCII UTF-8
// character, which is why international names must come as punycode.
bool is_label_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool is_digits(std::string_view s) {
    return std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

// Needs digits only, and few enough to fit an int; the date check passes at most four. "2024"
// builds up as 2, 20, 202, 2024.
int number_of(std::string_view digits) {
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// `month` must be 1 to 12, since it indexes the table. 2000 is a leap year because 400 divides it;
// 1900 is not.
int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Blank pieces are passed over, so a text with no ports at all is valid and a stray comma does no
// harm.
bool ports_are_valid(std::string_view ports) {
    for (const std::string& piece : text::split(ports, ',')) {
        if (text::is_blank(piece))
            continue;
        if (!parse_port_text(piece))
            return false;
    }
    return true;
}

} // namespace

bool has_domain_suffix(std::string_view name, std::string_view parent) {
    return name.size() > parent.size() && name.ends_with(parent) &&
           name[name.size() - parent.size() - 1] == '.';
}

std::expected<std::vector<std::string>, ValidationError> normalise_tags(std::string_view tags) {
    // Both separators count, so turn the full-width one into the ASCII one before splitting.
    std::string unified;
    // Replacing three bytes by one only shortens the text, so this size is enough.
    unified.reserve(tags.size());
    for (std::size_t i = 0; i < tags.size();) {
        // Walking by bytes cannot split another character: in UTF-8 the comma's first byte only
        // ever starts a character.
        if (tags.substr(i).starts_with(kFullWidthComma)) {
            unified += ',';
            i += kFullWidthComma.size();
        } else {
            unified += tags[i++];
        }
    }
    std::vector<std::string> accepted;
    for (const std::string& piece : text::split(unified, ',')) {
        std::string tag = text::trim(piece);
        // The comparison is exact, so "Web" and "web" both stay.
        if (tag.empty() || std::ranges::find(accepted, tag) != accepted.end())
            continue;
        if (text::char_count(tag) > limits::kTagMax)
            return std::unexpected(ValidationError{ValidationError::TagTooLong{}});
        accepted.push_back(std::move(tag));
    }
    // Counted after the loop, so blanks and repeats do not use up the limit.
    if (accepted.size() > limits::kTagCountMax)
        return std::unexpected(ValidationError{ValidationError::TooManyTags{}});
    return accepted;
}

bool is_valid_host_name(std::string_view name) {
    // Requiring a full stop is what rules out single-label names such as "localhost".
    if (name.size() > kHostNameMaxBytes || name.find('.') == std::string_view::npos)
        return false;
    for (const std::string& label : text::split(name, '.')) {
        // The empty test must come first, because front() and back() are undefined on an empty
        // string.
        if (label.empty() || label.size() > kLabelMaxChars || label.front() == '-' ||
            label.back() == '-' || !std::ranges::all_of(label, is_label_char))
            return false;
    }
    return true;
}

bool is_valid_date(std::string_view date) {
    // Dates are optional, so an empty one passes here and callers that compare dates must test for
    // it themselves.
    if (date.empty())
        return true;
    // The fixed length also keeps the slices below in range.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    const std::string_view year = date.substr(0, 4);
    const std::string_view month = date.substr(5, 2);
    const std::string_view day = date.substr(8, 2);
    if (!is_digits(year) || !is_digits(month) || !is_digits(day))
        return false;
    const int y = number_of(year);
    const int m = number_of(month);
    const int d = number_of(day);
    // The month is tested before `days_in_month` is called, which would otherwise read outside its
    // table. "2024-02-29" passes; "2023-02-29" does not.
    return y >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

Status validate_details(Details& details, std::int32_t kind) {
    // The name, business, protocol and transport have tighter rules of their own below, whose
    // messages name them; the shared limit would only say "each field".
    for (std::string* field :
         {&details.name, &details.business, &details.protocol, &details.transport})
        *field = text::trim(*field);
    for (std::string* field :
         {&details.address, &details.version, &details.ports, &details.parent, &details.registrar,
          &details.registered, &details.expires, &details.cdn, &details.tags, &details.notes}) {
        *field = text::trim(*field);
        // Measured after trimming and in characters, not bytes, so surrounding blanks do not count
        // towards the limit.
        if (text::char_count(*field) > kFieldMaxChars)
            return fail(refusal(kFieldMessage));
    }

    // An unknown kind is refused with the same message as a missing or overlong name. Past this
    // point the kind is either service or domain, which the final branch relies on.
    const std::size_t name_chars = text::char_count(details.name);
    if ((kind != kServiceKind && kind != kDomainKind) || name_chars == 0 ||
        name_chars > limits::kNameMax)
        return fail(refusal(kNameMessage, "name"));
    if (text::has_control(details.name))
        return fail(refusal(kNameControlMessage, "name"));
    if (text::has_direction_control(details.name))
        return fail(refusal(direction_control_message("Name"), "name"));
    // An invisible one makes two names that look the same.
    if (const auto hidden = text::find_hidden_character(details.name))
        return fail(refusal(text::hidden_character_message("Name", *hidden), "name"));

    auto tags = normalise_tags(details.tags);
    if (!tags)
        return fail(validation_failure(tags.error()));
    // The stored text is rebuilt from the accepted tags: "a,b , a" becomes "a, b". The direction
    // check further down therefore sees this form.
    details.tags = text::join(*tags, ", ");

    // Unlike the name, the business may be empty.
    if (text::char_count(details.business) > limits::kNameMax)
        return fail(refusal(kBusinessMessage, "business"));
    if (text::has_control(details.business))
        return fail(refusal(kBusinessControlMessage, "business"));
    if (text::has_direction_control(details.business))
        return fail(refusal(direction_control_message("Business name"), "business"));
    if (const auto hidden = text::find_hidden_character(details.business))
        return fail(refusal(text::hidden_character_message("Business name", *hidden), "business"));
    // The one-line fields beside the name show as typed in lists and links, so a character
    // that changes the text direction would make one show as another.
    for (const auto& [field, label] :
         {std::pair{&details.address, "Address"}, std::pair{&details.version, "Version"},
          std::pair{&details.ports, "Ports"}, std::pair{&details.parent, "Parent"},
          std::pair{&details.registrar, "Registrar"}, std::pair{&details.cdn, "CDN"},
          std::pair{&details.tags, "Tags"}})
        if (text::has_direction_control(*field))
            return fail(refusal(direction_control_message(label)));

    details.protocol = text::ascii_upper(details.protocol);
    // Transport is compared exactly and, unlike the protocol, its case is not changed first: "tcp"
    // is refused.
    const bool transport_ok = details.transport.empty() || details.transport == "TCP" ||
                              details.transport == "UDP" || details.transport == "Unspecified";
    if (text::char_count(details.protocol) > kProtocolMaxChars)
        return fail(refusal(kProtocolMessage, "protocol"));
    if (!transport_ok)
        return fail(refusal(kProtocolMessage, "transport"));

    if (kind == kDomainKind) {
        details.name = text::ascii_lower(details.name);
        details.parent = text::ascii_lower(details.parent);
        if (!is_valid_host_name(details.name))
            return fail(refusal(kHostNameMessage, "name"));
        if (!details.parent.empty() && (!is_valid_host_name(details.parent) ||
                                        !has_domain_suffix(details.name, details.parent)))
            return fail(refusal(kHostNameMessage, "parent"));
        // Checked before the two dates are compared below. Valid dates are zero-padded and of one
        // width, so text order is date order: "2024-09-30" sorts before "2024-10-01". Equal dates
        // pass.
        if (!is_valid_date(details.registered))
            return fail(refusal(kDateMessage, "registered"));
        // An expiry before the registration is refused at the expiry, the later of the two.
        if (!is_valid_date(details.expires) ||
            (!details.registered.empty() && !details.expires.empty() &&
             details.registered > details.expires))
            return fail(refusal(kDateMessage, "expires"));
    } else if (!ports_are_valid(details.ports)) {
        // Reached for services only; a domain's ports get just the shared length and direction
        // checks.
        return fail(refusal(kPortsMessage, "ports"));
    }
    return {};
}

} // namespace norva
