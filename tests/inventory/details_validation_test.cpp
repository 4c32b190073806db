/*
 * Checks validate_details, which rewrites the record it is given and reports the first rule
 * broken. The table tests start from a template that is valid for its kind, apply one row's change
 * and compare either the message or the name of the refused field. Separate tests cover the
 * rewritten texts, the date check and the host name check. The templates must stay valid by
 * themselves, or a row's result would come from the template and not from its change.
 */
#include "inventory/details_validation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

constexpr const char* kAccepted = "";
// The messages are spelled out here, so a change of wording or of a limit in the validation shows
// up as a failing row.
constexpr const char* kField = "Each field must be 2048 characters or fewer";
constexpr const char* kName = "Choose a type and enter a name of 1 to 160 characters";
constexpr const char* kBusiness = "Business name must be 160 characters or fewer";
constexpr const char* kNameControl = "Name must not contain control characters";
constexpr const char* kBusinessControl = "Business name must not contain control characters";
constexpr const char* kProtocol =
    "Use a protocol of at most 40 characters and TCP, UDP or Unspecified transport";
constexpr const char* kDates = "Use valid YYYY-MM-DD dates; expiry cannot precede registration";
constexpr const char* kPorts = "Ports must be comma-separated numbers from 1 to 65535";
constexpr const char* kTagTooLong = "Tags must be 48 characters or fewer";
constexpr const char* kTooManyTags = "A record can have at most 20 tags";

std::string outcome(const Status& status) {
    if (status)
        return kAccepted;
    const AppError& e = status.error();
    // InvalidImport is read through its own text, so rows compare the rule's words directly; other
    // errors go through the general message.
    return e.is<errors::InvalidImport>() ? e.as<errors::InvalidImport>().text : error_message(e);
}

struct Case {
    const char* name;
    // Also picks the template: kDomainKind starts from domain(), and other values, even the
    // refused kind 2, start from service().
    std::int32_t kind;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(Details&);
    std::string message;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Valid as it stands, which the plain_service row proves by changing nothing.
Details service() {
    Details d;
    d.name = "web";
    d.ports = "443";
    return d;
}

// The name ends in ".example.com", so it lies under its parent as a domain must; the plain_domain
// row proves the template valid.
Details domain() {
    Details d;
    d.name = "www.example.com";
    d.parent = "example.com";
    return d;
}

class DetailsRules : public ::testing::TestWithParam<Case> {};

TEST_P(DetailsRules, GivesTheFirstBrokenRule) {
    const Case& c = GetParam();
    // A fresh template for each row, since both the change and the validation write to it.
    Details d = c.kind == kDomainKind ? domain() : service();
    c.change(d);
    EXPECT_EQ(outcome(validate_details(d, c.kind)), c.message);
}

// Built from kHostNameMessage instead of being spelled out, so the host rows follow a change of
// that wording.
const std::string kHost(kHostNameMessage);

// Some rows break two rules to pin the order: kind 2 with a 2049-byte field reports the field
// length, not the kind. A name, business or protocol of 5000 bytes reports its own limit, not the
// shared 2048 one. Notes of 2048 characters with three blanks around them total 2051 and still
// pass, so the outer blanks do not count.
INSTANTIATE_TEST_SUITE_P(
    InventoryDetails, DetailsRules,
    ::testing::Values(
        Case{"plain_service", 0, [](Details&) {}, kAccepted},
        Case{"blank_name", 0, [](Details& d) { d.name = "  \t "; }, kName},
        Case{"kind_2", 2, [](Details&) {}, kName},
        Case{"kind_2_long_field_first", 2, [](Details& d) { d.cdn = std::string(2049, 'c'); },
             kField},
        Case{"notes_2049", 0, [](Details& d) { d.notes = std::string(2049, 'n'); }, kField},
        Case{"notes_2048_in_blanks", 0,
             [](Details& d) { d.notes = "  " + std::string(2048, 'n') + " "; }, kAccepted},
        Case{"name_5000_names_its_own_limit", 0,
             [](Details& d) { d.name = std::string(5000, 'a'); }, kName},
        Case{"business_5000_names_its_own_limit", 0,
             [](Details& d) { d.business = std::string(5000, 'b'); }, kBusiness},
        Case{"protocol_5000_names_its_own_limit", 0,
             [](Details& d) { d.protocol = std::string(5000, 'p'); }, kProtocol},
        Case{"long_notes_before_a_long_name", 0,
             [](Details& d) {
                 // Both fields are too long. The notes break the shared limit, which is reported
                 // before the name's own limit.
                 d.notes = std::string(2049, 'n');
                 d.name = std::string(5000, 'a');
             },
             kField},
        Case{"name_161", 0, [](Details& d) { d.name = std::string(161, 'a'); }, kName},
        Case{"name_160_multibyte", 0,
             [](Details& d) {
                 // The template already has a name, so it is cleared first. The 160 two-byte
                 // characters take 320 bytes and still pass, because the limit counts characters.
                 d.name.clear();
                 for (int i = 0; i < 160; ++i)
                     d.name += "\xC3\xA9";
             },
             kAccepted},
        Case{"tag_49", 0, [](Details& d) { d.tags = std::string(49, 't'); }, kTagTooLong},
        Case{"tags_21", 0,
             [](Details& d) {
                 // Makes t0 to t20, which is 21 different tags, one over the limit. They must
                 // differ, because repeated tags are merged, as the DetailsNormalising test shows;
                 // the comma left at the end adds no tag.
                 for (int i = 0; i < 21; ++i)
                     d.tags += "t" + std::to_string(i) + ",";
             },
             kTooManyTags},
        Case{"business_161", 0, [](Details& d) { d.business = std::string(161, 'b'); },
             kBusiness},
        Case{"name_with_nul", 0, [](Details& d) { d.name = std::string("a\0b", 3); },
             kNameControl},
        Case{"name_with_next_line", 0, [](Details& d) { d.name = "a\xC2\x85" "b"; },
             kNameControl},
        Case{"name_with_outer_line_breaks", 0, [](Details& d) { d.name = "\r\napi\n"; },
             kAccepted},
        Case{"business_with_tab", 0, [](Details& d) { d.business = "Acme\tLtd"; },
             kBusinessControl},
        Case{"protocol_41", 0, [](Details& d) { d.protocol = std::string(41, 'p'); }, kProtocol},
        Case{"transport_lower", 0, [](Details& d) { d.transport = "tcp"; }, kProtocol},
        Case{"transport_trailing_blank", 0, [](Details& d) { d.transport = "TCP "; }, kAccepted},
        Case{"ports_repeated", 0, [](Details& d) { d.ports = "443, 8443,443"; }, kAccepted},
        Case{"ports_empty", 0, [](Details& d) { d.ports = ""; }, kAccepted},
        Case{"ports_plus_and_zeros", 0, [](Details& d) { d.ports = "+0080, ,22"; }, kAccepted},
        Case{"port_0", 0, [](Details& d) { d.ports = "0"; }, kPorts},
        Case{"port_70000", 0, [](Details& d) { d.ports = "70000"; }, kPorts},
        Case{"port_letters", 0, [](Details& d) { d.ports = "http"; }, kPorts},
        Case{"port_lone_plus", 0, [](Details& d) { d.ports = "+"; }, kPorts},
        Case{"port_negative", 0, [](Details& d) { d.ports = "-22"; }, kPorts},
        Case{"port_inner_blank", 0, [](Details& d) { d.ports = "4 43"; }, kPorts},
        Case{"service_name_not_a_host", 0, [](Details& d) { d.name = "my_service"; }, kAccepted},
        Case{"plain_domain", 1, [](Details&) {}, kAccepted},
        Case{"domain_underscore", 1, [](Details& d) { d.name = "a_b.example.com"; }, kHost},
        Case{"domain_label_64", 1,
             [](Details& d) {
                 // A label of 64 is one past the longest that the DetailsHostNames test accepts.
                 d.name = std::string(64, 'a') + ".example.com";
             },
             kHost},
        Case{"domain_trailing_dot", 1, [](Details& d) { d.name = "www.example.com."; }, kHost},
        Case{"domain_single_label", 1,
             [](Details& d) {
                 // The parent is emptied because the parent rule gives the same message; only the
                 // missing dot can cause the refusal now.
                 d.name = "localhost";
                 d.parent = "";
             },
             kHost},
        Case{"domain_hyphen_edge", 1, [](Details& d) { d.name = "-www.example.com"; }, kHost},
        Case{"domain_not_under_parent", 1, [](Details& d) { d.parent = "example.org"; }, kHost},
        Case{"domain_parent_tail_of_label", 1,
             [](Details& d) {
                 // The name ends with the letters "example.com", but they start in the middle of
                 // the label "myexample". A bare suffix comparison would accept it, so the match
                 // has to begin at a label border.
                 d.name = "www.myexample.com";
             },
             kHost},
        Case{"domain_equal_to_parent", 1, [](Details& d) { d.parent = d.name; }, kHost},
        Case{"domain_ports_unparsed", 1, [](Details& d) { d.ports = "not ports"; }, kAccepted},
        Case{"same_day", 1,
             [](Details& d) {
                 // Equal dates pass, since expiry is refused only when it comes before
                 // registration.
                 d.registered = "2024-01-01";
                 d.expires = "2024-01-01";
             },
             kAccepted},
        Case{"expiry_before_registration", 1,
             [](Details& d) {
                 // Each date is valid by itself, so the refusal can come only from comparing the
                 // two.
                 d.registered = "2024-01-02";
                 d.expires = "2024-01-01";
             },
             kDates},
        Case{"only_expiry", 1, [](Details& d) { d.expires = "2030-12-31"; }, kAccepted},
        Case{"slashes", 1, [](Details& d) { d.expires = "2030/12/31"; }, kDates}),
    [](const testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

// The assertions read the same object that was passed in, because validation edits the record in
// place.
TEST(DetailsNormalising, RewritesTextsItKeeps) {
    Details d = domain();
    d.name = "  WWW.Example.COM ";
    d.parent = "EXAMPLE.com";
    d.protocol = "https";
    // The list is split at the multi-byte separator as well as at plain commas, giving prod, Prod,
    // prod and two blank entries. The blanks and the exact repeat are dropped, while Prod stays
    // because tags that differ in case are different tags.
    d.tags = "prod\xEF\xBC\x8C"
             "Prod, prod , ,";
    ASSERT_TRUE(validate_details(d, kDomainKind));
    EXPECT_EQ(d.name, "www.example.com");
    EXPECT_EQ(d.parent, "example.com");
    EXPECT_EQ(d.protocol, "HTTPS");
    EXPECT_EQ(d.tags, "prod, Prod");

    Details s = service();
    s.ports = " 443, 8443,443 ";
    s.name = "Web API";
    ASSERT_TRUE(validate_details(s, kServiceKind));
    // Ports lose only their outer blanks: the repeated 443 stays, and the list is not rebuilt.
    EXPECT_EQ(s.ports, "443, 8443,443");
    // A service name is free text, so its case and inner blank survive, unlike the domain name
    // above.
    EXPECT_EQ(s.name, "Web API");
}

TEST(DetailsDates, FollowTheGregorianCalendar) {
    // The empty date counts as not given and passes. Year 2000 divides by 400 and so has a 29
    // February, while 1900 does not and is refused below.
    for (const char* good : {"", "2024-02-29", "2000-02-29", "1900-01-01", "9999-12-31"})
        EXPECT_TRUE(is_valid_date(good)) << good;
    // Beside impossible days and months, this holds the day before the earliest accepted date,
    // 1900-01-01, a month written with one digit, and a letter in place of the last digit.
    for (const char* bad : {"2023-02-29", "1900-02-29", "1899-12-31", "2024-13-01", "2024-01-00",
                            "2024-1-01", "2024-04-31", "2024-01-0a"})
        EXPECT_FALSE(is_valid_date(bad)) << bad;
}

TEST(DetailsHostNames, LimitTheWholeNameTo253Bytes) {
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 = 253, so the name sits exactly on the limit while no label is
    // longer than 63.
    const std::string name = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                             std::string(63, 'c') + "." + std::string(61, 'd');
    ASSERT_EQ(name.size(), 253u);
    EXPECT_TRUE(is_valid_host_name(name));
    EXPECT_FALSE(is_valid_host_name("e" + name));
    // Well within the length limit; it is the multi-byte character that is refused.
    EXPECT_FALSE(is_valid_host_name("b\xC3\xBC.example.com"));
}

// Each refusal of one field names it, so the record panel can mark that field; the shared
// length limit names none, since the message does not say which.
struct FieldCase {
    const char* name;
    std::int32_t kind;
    void (*change)(Details&);
    std::string field;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class DetailsRefusedField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DetailsRefusedField, NamesTheFieldRefused) {
    const FieldCase& c = GetParam();
    Details d = c.kind == kDomainKind ? domain() : service();
    c.change(d);
    const Status status = validate_details(d, c.kind);
    ASSERT_FALSE(status);
    // The error must be an InvalidImport before as() may read its field, so a different type stops
    // the test here.
    ASSERT_TRUE(status.error().is<errors::InvalidImport>());
    EXPECT_EQ(status.error().as<errors::InvalidImport>().field, c.field);
}

// The message alone cannot always tell the fields apart: a bad protocol and a bad transport share
// one text, and so do a bad domain name and a bad parent. These rows check the field name that
// separates them.
INSTANTIATE_TEST_SUITE_P(
    InventoryDetails, DetailsRefusedField,
    ::testing::Values(
        FieldCase{"blank_name", 0, [](Details& d) { d.name = ""; }, "name"},
        FieldCase{"name_with_nul", 0, [](Details& d) { d.name = std::string("a\0b", 3); }, "name"},
        FieldCase{"business_161", 0, [](Details& d) { d.business = std::string(161, 'b'); },
                  "business"},
        FieldCase{"protocol_41", 0, [](Details& d) { d.protocol = std::string(41, 'p'); },
                  "protocol"},
        FieldCase{"transport_lower", 0, [](Details& d) { d.transport = "tcp"; }, "transport"},
        FieldCase{"port_0", 0, [](Details& d) { d.ports = "0"; }, "ports"},
        FieldCase{"domain_underscore", 1, [](Details& d) { d.name = "a_b.example.com"; }, "name"},
        FieldCase{"domain_not_under_parent", 1, [](Details& d) { d.parent = "example.org"; },
                  "parent"},
        FieldCase{"registered_with_slashes", 1, [](Details& d) { d.registered = "2024/01/02"; },
                  "registered"},
        FieldCase{"expires_with_slashes", 1, [](Details& d) { d.expires = "2030/12/31"; },
                  "expires"},
        FieldCase{"expiry_before_registration", 1,
                  [](Details& d) {
                      // Two fields take part in this clash, and the expiry is the one named.
                      d.registered = "2024-01-02";
                      d.expires = "2024-01-01";
                  },
                  "expires"},
        FieldCase{"notes_2049", 0, [](Details& d) { d.notes = std::string(2049, 'n'); }, ""}),
    [](const testing::TestParamInfo<FieldCase>& param_info) {
        return std::string(param_info.param.name);
    });

} // namespace
} // namespace norva
