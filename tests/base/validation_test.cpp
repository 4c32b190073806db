/*
 * Exercises the record validators, the address parser and the error texts. A server or site row
 * starts from an input that passes, alters it through a function, and then names the expected
 * error or inspects the normalised result. Many limits are tried at the last accepted size and at
 * the first refused one. Rows that break two fields at once fix the order in which errors are
 * reported, so moving a check inside a validator can fail them. The last table fixes the wording
 * of the messages and the structured form of the errors.
 */
#include "base/validation.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace norva {
namespace {

using SE = ServerValidationError;
using TE = SiteValidationError;

// Takes a string, not a char, so that one multi-byte character can be the unit: 160 copies of C3
// A9 are 160 characters but 320 bytes.
std::string repeat(std::string_view piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

// Gives tag0, tag1 and so on. The tags differ even when case is ignored, so removing duplicates
// leaves the count at n, which the limit rows rely on.
std::vector<std::string> numbered_tags(std::size_t n) {
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < n; ++i)
        tags.push_back("tag" + std::to_string(i));
    return tags;
}

// Gives n different ports from 1000 upwards, so 3 yields 1000,1001,1002. With n up to 64536 the
// numbers stay within the port range; beyond that a count row would fail as an invalid port
// instead.
std::string numbered_ports(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += (i ? "," : "") + std::to_string(1000 + i);
    return out;
}

// Every field has to pass, because a row changes just the fields it is about; a fault here would
// surface as the wrong error in unrelated rows. The values are matched to members by position:
// name, tags, address, ports, environment, status, purpose.
ServerInput valid_server() {
    return {"web-01", {"prod"}, "10.0.0.1", "443", "Production", "Active", "Front end"};
}

// Tags come last here, while in ServerInput they follow the name. Swapping two text values would
// still compile, as they are matched by position.
SiteInput valid_site() {
    return {"Wiki", "https://wiki.example.org", "Production", "Active", "Docs", {"docs"}};
}

// ---------------------------------------------------------------------------------------------
// validate_server

struct ServerCase {
    const char* label;
    // Edits a fresh copy of the valid input in place, so a row can break one field or several.
    std::function<void(ServerInput&)> change;
    std::optional<SE> error;                       // expected failure, or success
    std::function<void(const ServerInput&)> check; // on success: what the result must hold
};

TEST(ValidateServer, ChecksAndNormalisesEachField) {
    // In the row that normalises ports, +22 loses its sign, 0080 its zeros and the second 443
    // goes, leaving 443, 22, 80 in the order first seen. The value 4294967376 is 2^32 + 80, so
    // arithmetic that wrapped at 32 bits would accept it as port 80. Forty entries pass because
    // the last eight repeat ports 1000 to 1007, and a bad piece after 33 ports still wins over the
    // count.
    const std::vector<ServerCase> cases = {
        {"name of 160 characters passes", [](ServerInput& s) { s.name = repeat("n", 160); },
         std::nullopt, nullptr},
        {"name of 161 characters fails", [](ServerInput& s) { s.name = repeat("n", 161); },
         SE::NameTooLong, nullptr},
        {"160 accented letters pass although longer in bytes",
         [](ServerInput& s) { s.name = repeat("\xC3\xA9", 160); }, std::nullopt, nullptr},
        {"161 accented letters fail", [](ServerInput& s) { s.name = repeat("\xC3\xA9", 161); },
         SE::NameTooLong, nullptr},
        {"blank name", [](ServerInput& s) { s.name = " \t "; }, SE::EmptyName, nullptr},
        {"name of Unicode spaces only", [](ServerInput& s) { s.name = "\xE3\x80\x80\xC2\xA0"; },
         SE::EmptyName, nullptr},
        {"name trimmed of blanks, tabs and no-break spaces",
         [](ServerInput& s) { s.name = "\t web-02 \xC2\xA0"; }, std::nullopt,
         [](const ServerInput& r) { EXPECT_EQ(r.name, "web-02"); }},
        {"length counted after trimming",
         [](ServerInput& s) { s.name = "  " + repeat("n", 160) + "  "; }, std::nullopt, nullptr},
        {"NUL inside the name", [](ServerInput& s) { s.name = std::string("web\0-01", 7); },
         SE::NameHasControl, nullptr},
        {"tab inside the name", [](ServerInput& s) { s.name = "web\t01"; }, SE::NameHasControl,
         nullptr},
        {"C1 control (U+0085) inside the name",
         [](ServerInput& s) {
             // The text after the escape starts a new literal, as 0 and 1 are hex digits and would
             // otherwise become part of it.
             s.name = "web\xC2\x85"
                      "01";
         },
         SE::NameHasControl, nullptr},
        {"DEL inside the name",
         [](ServerInput& s) {
             s.name = "web\x7F"
                      "01";
         },
         SE::NameHasControl, nullptr},
        {"line breaks at the ends are trimmed, not refused",
         [](ServerInput& s) { s.name = "\r\nweb-01\n"; }, std::nullopt,
         [](const ServerInput& r) { EXPECT_EQ(r.name, "web-01"); }},

        {"tags trimmed, empties and case duplicates dropped, first spelling kept",
         [](ServerInput& s) {
             // Trimming comes before the duplicate test: the first tag becomes prod, then PROD
             // matches it without regard to case and is dropped.
             s.tags = {" prod ", "PROD", "", "db"};
         },
         std::nullopt,
         [](const ServerInput& r) {
             EXPECT_EQ(r.tags, (std::vector<std::string>{"prod", "db"}));
         }},
        {"only ASCII letters fold: accented capitals are distinct",
         [](ServerInput& s) {
             s.tags = {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"};
         },
         std::nullopt, [](const ServerInput& r) { EXPECT_EQ(r.tags.size(), 2u); }},
        {"all tags empty",
         [](ServerInput& s) {
             // Each of these trims to nothing, and a server needs at least one tag, so this ends
             // like an empty list.
             s.tags = {"", "  ", "\t"};
         },
         SE::EmptyTags, nullptr},
        {"no tags at all", [](ServerInput& s) { s.tags = {}; }, SE::EmptyTags, nullptr},
        {"twenty tags pass", [](ServerInput& s) { s.tags = numbered_tags(20); }, std::nullopt,
         nullptr},
        {"twenty-one distinct tags", [](ServerInput& s) { s.tags = numbered_tags(21); },
         SE::TooManyTags, nullptr},
        {"twenty-one tags with a case duplicate pass as twenty",
         [](ServerInput& s) {
             s.tags = numbered_tags(20);
             // Matches tag3, so the limit of 20 is measured on the tags left after duplicates are
             // removed.
             s.tags.push_back("TAG3");
         },
         std::nullopt, [](const ServerInput& r) { EXPECT_EQ(r.tags.size(), 20u); }},
        {"tag of 48 characters passes", [](ServerInput& s) { s.tags = {repeat("t", 48)}; },
         std::nullopt, nullptr},
        {"tag of 49 characters fails", [](ServerInput& s) { s.tags = {repeat("t", 49)}; },
         SE::TagTooLong, nullptr},
        {"long tag after twenty others reports its length, not the count",
         [](ServerInput& s) {
             // These alone are one over the limit. The row needs the validator to go on to the
             // last tag before it judges the count, so returning at the twenty-first would break
             // it.
             s.tags = numbered_tags(21);
             s.tags.push_back(repeat("t", 49));
         },
         SE::TagTooLong, nullptr},

        {"address trimmed and kept as typed",
         [](ServerInput& s) { s.ip_address = " 2001:DB8::A "; }, std::nullopt,
         [](const ServerInput& r) { EXPECT_EQ(r.ip_address, "2001:DB8::A"); }},
        {"bad address", [](ServerInput& s) { s.ip_address = "10.0.0"; }, SE::InvalidIpAddress,
         nullptr},
        {"empty address", [](ServerInput& s) { s.ip_address = "  "; }, SE::InvalidIpAddress,
         nullptr},

        {"ports normalised: signs, zeros, blanks, repeats and trailing comma",
         [](ServerInput& s) { s.ports = " 443,+22 , 443,0080,"; }, std::nullopt,
         [](const ServerInput& r) { EXPECT_EQ(r.ports, "443, 22, 80"); }},
        {"port 0", [](ServerInput& s) { s.ports = "0"; }, SE::InvalidPort, nullptr},
        {"port 65535 passes", [](ServerInput& s) { s.ports = "65535"; }, std::nullopt, nullptr},
        {"port 65536", [](ServerInput& s) { s.ports = "65536"; }, SE::InvalidPort, nullptr},
        {"negative port", [](ServerInput& s) { s.ports = "-1"; }, SE::InvalidPort, nullptr},
        {"blank inside a piece", [](ServerInput& s) { s.ports = "80 81"; }, SE::InvalidPort,
         nullptr},
        {"lone plus sign", [](ServerInput& s) { s.ports = "80,+"; }, SE::InvalidPort, nullptr},
        {"lone minus sign", [](ServerInput& s) { s.ports = "-"; }, SE::InvalidPort, nullptr},
        {"two plus signs", [](ServerInput& s) { s.ports = "++22"; }, SE::InvalidPort, nullptr},
        {"letters", [](ServerInput& s) { s.ports = "http"; }, SE::InvalidPort, nullptr},
        {"many digits do not wrap around", [](ServerInput& s) { s.ports = "4294967376"; },
         SE::InvalidPort, nullptr},
        {"long run of leading zeros passes", [](ServerInput& s) { s.ports = "0000000000022"; },
         std::nullopt, [](const ServerInput& r) { EXPECT_EQ(r.ports, "22"); }},
        {"commas and blanks only", [](ServerInput& s) { s.ports = " , ,, "; }, SE::EmptyPorts,
         nullptr},
        {"thirty-two ports pass", [](ServerInput& s) { s.ports = numbered_ports(32); },
         std::nullopt, nullptr},
        {"thirty-three distinct ports", [](ServerInput& s) { s.ports = numbered_ports(33); },
         SE::TooManyPorts, nullptr},
        {"forty entries of thirty-two distinct values pass",
         [](ServerInput& s) { s.ports = numbered_ports(32) + "," + numbered_ports(8); },
         std::nullopt, nullptr},
        {"a bad piece after too many ports reports the bad piece",
         [](ServerInput& s) { s.ports = numbered_ports(33) + ",x"; }, SE::InvalidPort, nullptr},

        {"environment of 64 characters passes",
         [](ServerInput& s) { s.environment = repeat("e", 64); }, std::nullopt, nullptr},
        {"environment of 65 characters", [](ServerInput& s) { s.environment = repeat("e", 65); },
         SE::InvalidEnvironment, nullptr},
        {"blank environment", [](ServerInput& s) { s.environment = " "; }, SE::InvalidEnvironment,
         nullptr},
        {"any label passes, not only managed choices",
         [](ServerInput& s) { s.environment = " Lab 7 "; }, std::nullopt,
         [](const ServerInput& r) { EXPECT_EQ(r.environment, "Lab 7"); }},
        {"status of 65 characters", [](ServerInput& s) { s.status = repeat("s", 65); },
         SE::InvalidStatus, nullptr},
        {"blank status", [](ServerInput& s) { s.status = ""; }, SE::InvalidStatus, nullptr},

        {"purpose of 240 characters passes",
         [](ServerInput& s) { s.purpose = repeat("p", kServerPurposeMax); }, std::nullopt, nullptr},
        {"purpose of 241 characters exceeds the table's limit",
         [](ServerInput& s) { s.purpose = repeat("p", kServerPurposeMax + 1); }, SE::PurposeTooLong,
         nullptr},
        {"empty purpose becomes the trimmed name",
         [](ServerInput& s) {
             // The fallback purpose is db-01 without its blanks, so the name has to be trimmed
             // before the purpose is filled in.
             s.name = " db-01 ";
             s.purpose = "  ";
         },
         std::nullopt, [](const ServerInput& r) { EXPECT_EQ(r.purpose, "db-01"); }},

        {"empty name is reported before a bad address",
         [](ServerInput& s) {
             // Together with the next two rows this fixes part of the order: name and tags ahead
             // of the address, ports ahead of the status. One error is returned, not a list of
             // them.
             s.name = "";
             s.ip_address = "nowhere";
         },
         SE::EmptyName, nullptr},
        {"bad tags are reported before a bad address",
         [](ServerInput& s) {
             s.tags = {};
             s.ip_address = "nowhere";
         },
         SE::EmptyTags, nullptr},
        {"bad ports are reported before a bad status",
         [](ServerInput& s) {
             s.ports = "0";
             s.status = "";
         },
         SE::InvalidPort, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for every row, so no change carries over to the next.
        ServerInput input = valid_server();
        c.change(input);
        auto result = validate_server(input);
        if (c.error) {
            // A fatal check, because error() has meaning only when the result holds no value. It
            // also ends the test, so later rows do not run after a failure here.
            ASSERT_FALSE(result.has_value());
            // Names rather than enum values are compared, so a mismatch is readable in the output.
            EXPECT_EQ(server_validation_name(result.error()), server_validation_name(*c.error));
        } else {
            ASSERT_TRUE(result.has_value()) << server_validation_name(result.error());
            // A row with nullptr has an empty function, and calling that would throw
            // std::bad_function_call.
            if (c.check)
                c.check(*result);
        }
    }
}

TEST(ValidateServer, ReturnsEveryFieldNormalised) {
    // Surrounding blanks sit in every field but the ports, and A repeats a once case is ignored.
    // The ports 8080, 80 are already in normal form and must not be sorted.
    ServerInput input{" app ",     {" a ", "b", "A"}, " 192.168.1.10 ", "8080, 80",
                      " Staging ", " Retired ",       " Runs the app "};
    auto result = validate_server(input);
    ASSERT_TRUE(result.has_value());
    // Compares the whole record, so a field that is not copied or trimmed is caught even if no row
    // in the table looks at it. The parentheses around the expected value keep its commas from
    // splitting the macro's arguments.
    EXPECT_EQ(
        *result,
        (ServerInput{
            "app", {"a", "b"}, "192.168.1.10", "8080, 80", "Staging", "Retired", "Runs the app"}));
}

// ---------------------------------------------------------------------------------------------
// Addresses

struct AddressCase {
    std::string_view text;
    bool valid;
};

TEST(IpAddress, AcceptsOnlyWholeAddressesInTheirTextForms) {
    // An IPv6 address has eight groups, and :: covers one or more missing ones. So 1:2:3:4:5:6:7::
    // passes with one group filled in, while 1:2:3:4:5:6:7:8:: fails because none is left to fill.
    // A dotted tail counts as two groups: six before it make eight, seven make nine and fail.
    // Dotted parts take no leading zeros, in the tail as well, and zones, brackets, prefix lengths
    // and port numbers are refused.
    const std::vector<AddressCase> cases = {
        {"10.0.0.1", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"::1", true},
        {"::", true},
        {"::ffff:192.0.2.128", true},
        {"::13.1.68.3", true},
        {"2001:DB8:0:0:8:800:200C:417A", true},
        {"2001:db8::8:800:200c:417a", true},
        {"1:2:3:4:5:6:7:8", true},
        {"1:2:3:4:5:6:7::", true},
        {"::2:3:4:5:6:7:8", true},
        {"1::", true},
        {"1:2:3:4:5:6:1.2.3.4", true},
        {"0000:0000:0000:0000:0000:0000:0000:0001", true},

        {"010.0.0.1", false},
        {"10.0.0.001", false},
        {"10.0.0.256", false},
        {"10.0.0", false},
        {"10.0.0.1.5", false},
        {"10..0.1", false},
        {"10.0.0.", false},
        {"+1.0.0.1", false},
        {"1 .0.0.1", false},
        {"fe80::1%eth0", false},
        {"[::1]", false},
        {"2001:db8::/32", false},
        {"10.0.0.1/24", false},
        {"10.0.0.1:80", false},
        {"[2001:db8::1]:443", false},
        {"1:2:3:4:5:6:7", false},
        {"1:2:3:4:5:6:7:8:9", false},
        {"1:2:3:4:5:6:7:8::", false},
        {"::1:2:3:4:5:6:7:8", false},
        {"1::2::3", false},
        {":::", false},
        {":1::", false},
        {"1::2:", false},
        {":1:2:3:4:5:6:7:8", false},
        {"12345::", false},
        {"g::1", false},
        {"1:2:3:4:5:6:7:1.2.3.4", false},
        {"1.2.3.4::", false},
        {"::1.2.3.4:5", false},
        {"::ffff:1.2.3.04", false},
        {"::ffff:1.2.3", false},
        {"", false},
        {"localhost", false},
        // The shorthand forms the older address parsers of the C library take.
        {"127.1", false},
        {"0x7f.0.0.1", false},
        {"2130706433", false},
        {"1:2:3:4:5:6:7::", true},
        // The address must be the whole text, NUL bytes included.
        {std::string_view("10.0.0.1\0", 9), false},
        {std::string_view("::1\0junk", 8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(is_ip_address(c.text), c.valid);
    }
}

TEST(IpAddress, AnIpv4AddressWrittenAsIpv6IsReadAsIpv6) {
    struct Case {
        const char* text;
        int family;
    };
    // The last text contains an IPv4 address but has to stay family 6, so code that compares
    // families sees it as different from 192.0.2.1.
    for (const Case& c : {Case{"192.0.2.1", 4}, Case{"::1", 6}, Case{"::ffff:192.0.2.1", 6}}) {
        SCOPED_TRACE(c.text);
        const auto address = parse_ip_address_bytes(c.text);
        // Stops here on a refused text, since the next line reads through the result.
        ASSERT_TRUE(address);
        EXPECT_EQ(address->family, c.family);
    }
}

// ---------------------------------------------------------------------------------------------
// validate_site

struct SiteCase {
    const char* label;
    std::function<void(SiteInput&)> change;
    std::optional<TE> error;
    std::function<void(const SiteInput&)> check;
};

TEST(ValidateSite, ChecksAndNormalisesEachField) {
    const std::vector<SiteCase> cases = {
        {"name of 160 characters passes", [](SiteInput& s) { s.name = repeat("n", 160); },
         std::nullopt, nullptr},
        {"name of 161 characters", [](SiteInput& s) { s.name = repeat("n", 161); }, TE::NameTooLong,
         nullptr},
        {"blank name", [](SiteInput& s) { s.name = "\t"; }, TE::EmptyName, nullptr},
        {"line break inside the name", [](SiteInput& s) { s.name = "Wiki\nhome"; },
         TE::NameHasControl, nullptr},

        {"scheme and one character pass", [](SiteInput& s) { s.url = "http://x"; }, std::nullopt,
         nullptr},
        {"URL trimmed", [](SiteInput& s) { s.url = "  https://a.example/b?c=d  "; }, std::nullopt,
         [](const SiteInput& r) { EXPECT_EQ(r.url, "https://a.example/b?c=d"); }},
        {"upper-case scheme", [](SiteInput& s) { s.url = "HTTPS://example.org"; }, TE::InvalidUrl,
         nullptr},
        {"mixed-case scheme", [](SiteInput& s) { s.url = "Http://example.org"; }, TE::InvalidUrl,
         nullptr},
        {"http scheme alone", [](SiteInput& s) { s.url = "http://"; }, TE::InvalidUrl, nullptr},
        {"https scheme alone", [](SiteInput& s) { s.url = "https://"; }, TE::InvalidUrl, nullptr},
        {"other scheme", [](SiteInput& s) { s.url = "ftp://example.org"; }, TE::InvalidUrl,
         nullptr},
        {"no scheme", [](SiteInput& s) { s.url = "example.org"; }, TE::InvalidUrl, nullptr},
        {"blank inside", [](SiteInput& s) { s.url = "https://exa mple.org"; }, TE::InvalidUrl,
         nullptr},
        {"no-break space inside",
         [](SiteInput& s) {
             // A no-break space is refused in the middle of a URL just as a plain blank is. The b
             // has its own literal because it is a hex digit.
             s.url = "https://a\xC2\xA0"
                     "b";
         },
         TE::InvalidUrl, nullptr},
        {"2,048 characters pass", [](SiteInput& s) { s.url = "https://" + repeat("a", 2048 - 8); },
         std::nullopt, nullptr},
        {"2,049 characters", [](SiteInput& s) { s.url = "https://" + repeat("a", 2049 - 8); },
         TE::InvalidUrl, nullptr},
        {"2,048 non-ASCII characters pass",
         [](SiteInput& s) { s.url = "https://" + repeat("\xC3\xA9", 2048 - 8); }, std::nullopt,
         nullptr},

        {"environment of 65 characters", [](SiteInput& s) { s.environment = repeat("e", 65); },
         TE::InvalidEnvironment, nullptr},
        {"blank status", [](SiteInput& s) { s.status = " "; }, TE::InvalidStatus, nullptr},

        {"purpose of 1,024 characters passes", [](SiteInput& s) { s.purpose = repeat("p", 1024); },
         std::nullopt, nullptr},
        {"purpose of 1,025 characters", [](SiteInput& s) { s.purpose = repeat("p", 1025); },
         TE::PurposeTooLong, nullptr},
        {"empty purpose stays empty", [](SiteInput& s) { s.purpose = "  "; }, std::nullopt,
         [](const SiteInput& r) { EXPECT_EQ(r.purpose, ""); }},

        {"all tags empty gives no tags",
         [](SiteInput& s) {
             // Sites may go without tags, so a list of this kind, which gives EmptyTags for a
             // server, succeeds here with an empty result.
             s.tags = {"", " "};
         },
         std::nullopt, [](const SiteInput& r) { EXPECT_TRUE(r.tags.empty()); }},
        {"tags trimmed and de-duplicated",
         [](SiteInput& s) {
             // The first spelling wins, so Docs stays and the later docs is dropped; x keeps its
             // place but loses its blank.
             s.tags = {" Docs", "docs", "x "};
         },
         std::nullopt,
         [](const SiteInput& r) {
             EXPECT_EQ(r.tags, (std::vector<std::string>{"Docs", "x"}));
         }},
        {"twenty-one distinct tags", [](SiteInput& s) { s.tags = numbered_tags(21); },
         TE::TooManyTags, nullptr},
        {"tag of 49 characters", [](SiteInput& s) { s.tags = {repeat("t", 49)}; }, TE::TagTooLong,
         nullptr},

        {"bad URL is reported before too many tags",
         [](SiteInput& s) {
             s.url = "wiki";
             s.tags = numbered_tags(30);
         },
         TE::InvalidUrl, nullptr},
        {"bad purpose is reported before bad tags",
         [](SiteInput& s) {
             // Each value is one past its limit, 1024 and 48. A server's tags are checked ahead of
             // its address, but a site's tags come after its purpose.
             s.purpose = repeat("p", 1025);
             s.tags = {repeat("t", 49)};
         },
         TE::PurposeTooLong, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SiteInput input = valid_site();
        c.change(input);
        auto result = validate_site(input);
        if (c.error) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(site_validation_name(result.error()), site_validation_name(*c.error));
        } else {
            ASSERT_TRUE(result.has_value()) << site_validation_name(result.error());
            if (c.check)
                c.check(*result);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// validate_name

TEST(ValidateName, TrimsAndCarriesItsMaximum) {
    // The maximum is an argument, so one function serves names with different limits. The tab at
    // the end is trimmed like a blank.
    EXPECT_EQ(validate_name("  Urgent\t", 48), "Urgent");
    EXPECT_EQ(validate_name(repeat("\xC3\xA9", 48), 48), repeat("\xC3\xA9", 48));

    // The bytes between the blanks are U+2003, an em space, so nothing is left after trimming.
    auto empty = validate_name(" \xE2\x80\x83 ", 48);
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error(), ValidationError{ValidationError::EmptyName{}});

    auto too_long = validate_name(repeat("x", 49), 48);
    ASSERT_FALSE(too_long.has_value());
    // The error carries the maximum it was checked against, which is how the message and the
    // structured form below can both quote 48.
    EXPECT_EQ(too_long.error(), ValidationError{ValidationError::NameTooLong{48}});
    EXPECT_EQ(validation_message(too_long.error()), "Name must be 48 characters or fewer");
    EXPECT_EQ(validation_structured(too_long.error()), "NameTooLong(48)");

    // One line: a control character inside is refused, one at an end is trimmed away first.
    for (std::string_view name : {std::string_view("Urg\0ent", 7),
                                  std::string_view("Urg\x1B"
                                                   "ent"),
                                  std::string_view("Urg\r\nent")}) {
        // The first name needs its explicit length of 7, as a view made from the bare literal
        // would end at the NUL and pass as Urg. In the second, the escape is closed before ent
        // because e is a hex digit. The third has its line break between letters, out of reach of
        // trimming.
        auto control = validate_name(name, 48);
        ASSERT_FALSE(control.has_value()) << name;
        EXPECT_EQ(control.error(), ValidationError{ValidationError::NameHasControl{}}) << name;
    }
    EXPECT_EQ(validate_name("\nUrgent\r\n", 48), "Urgent");
}

// ---------------------------------------------------------------------------------------------
// Messages and structured forms

struct MessageCase {
    ValidationError error;
    const char* message;
    // Keeps errors apart where their messages coincide: TagTooLong, Server(TagTooLong) and
    // Site(TagTooLong) share one sentence.
    const char* structured;
};

TEST(ValidationErrorText, MessagesAndStructuredForms) {
    using V = ValidationError;
    // The maximum of 120 differs from the 48 used for validate_name above, so a message with a
    // fixed number would fail one of the tests. Limits of server and site errors are part of the
    // expected text: a purpose may have 240 characters on a server and 1,024 on a site, so a limit
    // and its row here have to change together. InvalidUrl has the same message for a URL that is
    // too long or holds a blank, though it mentions just the scheme.
    const std::vector<MessageCase> cases = {
        {{V::EmptyName{}}, "Name is required", "EmptyName"},
        {{V::NameTooLong{120}}, "Name must be 120 characters or fewer", "NameTooLong(120)"},
        {{V::NameHasControl{}}, "Name must not contain control characters", "NameHasControl"},
        {{V::TagTooLong{}}, "Tags must be 48 characters or fewer", "TagTooLong"},
        {{V::TooManyTags{}}, "A record can have at most 20 tags", "TooManyTags"},
        {{SE::EmptyName}, "Server name is required", "Server(EmptyName)"},
        {{SE::NameTooLong}, "Server name must be 160 characters or fewer", "Server(NameTooLong)"},
        {{SE::NameHasControl},
         "Server name must not contain control characters",
         "Server(NameHasControl)"},
        {{SE::EmptyTags}, "Enter at least one tag", "Server(EmptyTags)"},
        {{SE::TagTooLong}, "Tags must be 48 characters or fewer", "Server(TagTooLong)"},
        {{SE::TooManyTags}, "A server can have at most 20 tags", "Server(TooManyTags)"},
        {{SE::InvalidIpAddress}, "Enter a valid IPv4 or IPv6 address", "Server(InvalidIpAddress)"},
        {{SE::EmptyPorts}, "Enter at least one port", "Server(EmptyPorts)"},
        {{SE::InvalidPort},
         "Ports must be numbers from 1 to 65535, separated by commas",
         "Server(InvalidPort)"},
        {{SE::TooManyPorts}, "A server can have at most 32 ports", "Server(TooManyPorts)"},
        {{SE::InvalidEnvironment},
         "Environment is required and must be 64 characters or fewer",
         "Server(InvalidEnvironment)"},
        {{SE::InvalidStatus},
         "Status is required and must be 64 characters or fewer",
         "Server(InvalidStatus)"},
        {{SE::PurposeTooLong}, "Purpose must be 240 characters or fewer", "Server(PurposeTooLong)"},
        {{TE::EmptyName}, "Site name is required", "Site(EmptyName)"},
        {{TE::NameTooLong}, "Site name must be 160 characters or fewer", "Site(NameTooLong)"},
        {{TE::NameHasControl},
         "Site name must not contain control characters",
         "Site(NameHasControl)"},
        {{TE::InvalidUrl}, "Enter a URL beginning with http:// or https://", "Site(InvalidUrl)"},
        {{TE::InvalidEnvironment},
         "Environment is required and must be 64 characters or fewer",
         "Site(InvalidEnvironment)"},
        {{TE::InvalidStatus},
         "Status is required and must be 64 characters or fewer",
         "Site(InvalidStatus)"},
        {{TE::PurposeTooLong}, "Purpose must be 1,024 characters or fewer", "Site(PurposeTooLong)"},
        {{TE::TagTooLong}, "Tags must be 48 characters or fewer", "Site(TagTooLong)"},
        {{TE::TooManyTags}, "A site can have at most 20 tags", "Site(TooManyTags)"},
    };
    for (const auto& c : cases) {
        // Traces by structured form, since that differs in every row while some messages repeat.
        SCOPED_TRACE(c.structured);
        EXPECT_EQ(validation_message(c.error), c.message);
        EXPECT_EQ(validation_structured(c.error), c.structured);
    }
}

} // namespace
} // namespace norva
