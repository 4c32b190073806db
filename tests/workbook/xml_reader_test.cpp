#include "workbook/xml_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva {
namespace {

/// Writes down what the parser reported, one line an event.
class EventLog : public XmlHandler {
  public:
    void start_element(std::string_view, std::string_view name,
                       const XmlAttributes& attributes) override {
        events.push_back("<" + std::string(name) + " b=" + std::string(attributes.get("", "b")));
    }
    void end_element(std::string_view, std::string_view name) override {
        events.push_back("/" + std::string(name));
    }
    void characters(std::string_view text) override { events.push_back(std::string(text)); }
    std::vector<std::string> events;
};

// Documents that end inside markup. The first two are what the fuzzers reduced their finds to:
// liborcus's parser stepped past the end of the part and read on outside it (seen only under
// AddressSanitizer; a plain build read whatever followed). Each is refused, and nothing of what
// follows the document ever reaches the handler.
TEST(XmlReader, ADocumentEndingInsideMarkupIsRefused) {
    const std::vector<std::string> documents{
        std::string("<?xml2\0ersiing=\"&#x41;ttp:hee\n", 30),
        "<?xml on=\"2w&amp;b</t><rP s>\n",
        "<a b=\"&amp;c",
        "<a b='x",
        "<a b=\"x\"",
        "<a",
        "<?xml version=\"1.0",
        "<a><!-- x",
        "<a><![CDATA[x",
        "<a>&amp",
        "<a></a",
    };
    for (const auto& document : documents) {
        for (const bool in_place : {false, true}) {
            EventLog log;
            std::string part = document;
            auto parsed = in_place ? parse_xml_in_place(part, log) : parse_xml(part, log);
            ASSERT_FALSE(parsed) << document;
            EXPECT_EQ(parsed.error().kind, ImportErrorKind::Spreadsheet) << document;
            for (const auto& event : log.events)
                EXPECT_EQ(event.find_first_of("?]-"), std::string::npos)
                    << document << ": " << event;
            EXPECT_EQ(part, document);
        }
    }
}

TEST(XmlReader, ADocumentEndingRightAfterItsLastTagIsReadWhole) {
    const std::string document = "\xEF\xBB\xBF<a b=\"x&amp;y\">t&lt;u</a>";
    for (const bool in_place : {false, true}) {
        EventLog log;
        std::string part = document;
        ASSERT_TRUE(in_place ? parse_xml_in_place(part, log) : parse_xml(part, log));
        EXPECT_EQ(log.events, (std::vector<std::string>{"<a b=x&y", "t<u", "/a"}));
        EXPECT_EQ(part, document); // a part parsed in place is left as it was
    }
}

/// Writes down each element with its namespace, and the attributes of a few names it looks for.
class NamespaceLog : public XmlHandler {
  public:
    void start_element(std::string_view ns, std::string_view name,
                       const XmlAttributes& attributes) override {
        std::string event = "<{" + std::string(ns) + "}" + std::string(name);
        for (const auto& [attribute_ns, attribute] : kLookedFor)
            if (attributes.has(attribute_ns, attribute))
                event += " {" + std::string(attribute_ns) + "}" + std::string(attribute) + "=" +
                         std::string(attributes.get(attribute_ns, attribute));
        events.push_back(event);
    }
    void end_element(std::string_view ns, std::string_view name) override {
        events.push_back("/{" + std::string(ns) + "}" + std::string(name));
    }
    void characters(std::string_view) override {}
    std::vector<std::string> events;

  private:
    static constexpr std::pair<std::string_view, std::string_view> kLookedFor[] = {
        {"", "a"}, {"urn:p", "a"}, {"", "xmlns"}, {"", "p"}, {"xmlns", "p"}};
};

struct NamespaceCase {
    const char* name;
    std::string document;
    std::vector<std::string> events; // none: the document is refused
};

void PrintTo(const NamespaceCase& c, std::ostream* os) {
    *os << c.name;
}

/// An element with `count` attributes, its first one repeated at the end when `repeated`.
std::string element_with_attributes(int count, bool repeated) {
    std::string element = "<e";
    for (int i = 0; i < count; ++i)
        element += " n" + std::to_string(i) + "=\"\"";
    return element + (repeated ? " n0=\"\"/>" : "/>");
}

class XmlNamespaces : public ::testing::TestWithParam<NamespaceCase> {};

TEST_P(XmlNamespaces, NamesAreReadInTheirNamespaces) {
    NamespaceLog log;
    auto parsed = parse_xml(GetParam().document, log);
    if (GetParam().events.empty()) {
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().kind, ImportErrorKind::Spreadsheet);
        return;
    }
    ASSERT_TRUE(parsed) << parsed.error().detail;
    EXPECT_EQ(log.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlNamespaces,
    ::testing::Values(
        // Declarations are no attributes; an attribute without a prefix has no namespace.
        NamespaceCase{"DefaultAndPrefixed",
                      "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:c a=\"1\" p:a=\"2\"/><c/></r>",
                      {"<{urn:d}r", "<{urn:p}c {}a=1 {urn:p}a=2", "/{urn:p}c", "<{urn:d}c",
                       "/{urn:d}c", "/{urn:d}r"}},
        NamespaceCase{"RedeclaredInsideAndRestoredAfter",
                      "<p:r xmlns:p=\"urn:1\"><p:c xmlns:p=\"urn:2\"><p:d/></p:c><p:e/></p:r>",
                      {"<{urn:1}r", "<{urn:2}c", "<{urn:2}d", "/{urn:2}d", "/{urn:2}c", "<{urn:1}e",
                       "/{urn:1}e", "/{urn:1}r"}},
        NamespaceCase{
            "DefaultUndeclaredInside",
            "<r xmlns=\"urn:d\"><c xmlns=\"\"><d/></c><e/></r>",
            {"<{urn:d}r", "<{}c", "<{}d", "/{}d", "/{}c", "<{urn:d}e", "/{urn:d}e", "/{urn:d}r"}},
        NamespaceCase{"DeclaredOnASiblingOnly",
                      "<r><p:a xmlns:p=\"urn:p\"/><p:b/></r>",
                      {"<{}r", "<{urn:p}a", "/{urn:p}a", "<{}b", "/{}b", "/{}r"}},
        NamespaceCase{
            "UndeclaredPrefix", "<q:r><s a=\"1\"/></q:r>", {"<{}r", "<{}s {}a=1", "/{}s", "/{}r"}},
        NamespaceCase{"ClosedByAnotherName", "<a><b></a></b>", {}},
        NamespaceCase{
            "ClosedInAnotherNamespace", "<p:a xmlns:p=\"urn:1\" xmlns:q=\"urn:2\"></q:a>", {}},
        NamespaceCase{"RepeatedAttribute", "<a x=\"1\" x=\"2\"/>", {}},
        NamespaceCase{
            "RepeatedPrefixedAttribute", "<a xmlns:p=\"urn:p\" p:x=\"1\" y=\"\" p:x=\"2\"/>", {}},
        NamespaceCase{"ManyAttributes", element_with_attributes(300, false), {"<{}e", "/{}e"}},
        NamespaceCase{"RepeatedAmongMany", element_with_attributes(300, true), {}},
        NamespaceCase{"RepeatedDeclaration", "<a xmlns:p=\"urn:1\" xmlns:p=\"urn:2\"/>", {}}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace norva

namespace norva {
namespace {

/// A sheet's rows, each row's number as its text: the refusal names the row it came to.
class RowLog : public XmlHandler {
  public:
    void start_element(std::string_view, std::string_view name,
                       const XmlAttributes& attributes) override {
        if (name == "row")
            row = static_cast<std::uint32_t>(std::stoul(std::string(attributes.get("", "r"))));
    }
    void end_element(std::string_view, std::string_view) override {}
    void characters(std::string_view text) override { texts += text; }
    std::uint32_t row_reached() const override { return row; }
    std::uint32_t row = 0;
    std::string texts;
};

// The parser asserts on a code point past U+10FFFF (ending the process), writes a surrogate as
// bytes that are no UTF-8, and lets its number conversion's exception out for a number past
// its range: none of them reaches it.
TEST(XmlReader, ACharacterReferenceToNoCharacterIsRefusedAtItsRow) {
    const std::vector<std::string> references{
        "&#x110000;", "&#xD800;",
        "&#xDFFF;",   "&#99999999999;",
        "&#1114112;", "&#0;",
        "&#x0;",      "&#x1F;",
        "&#xFFFE;",   "&#;",
        "&#x;",       "&#12a;",
        "&#x-1;",     "&#xFFFFFFFFFFFFFFFFFF41;",
        "&#65",
    };
    for (const auto& reference : references) {
        for (const bool in_place : {false, true}) {
            RowLog log;
            std::string part = "<s><row r=\"1\">a</row><row r=\"7\">b" + reference + "c</row></s>";
            auto parsed = in_place ? parse_xml_in_place(part, log) : parse_xml(part, log);
            ASSERT_FALSE(parsed) << reference;
            EXPECT_EQ(parsed.error().fault, WorkbookFault::InvalidCharacterReference) << reference;
            EXPECT_EQ(parsed.error().fault_row, 7u) << reference;
            EXPECT_EQ(import_error_message(parsed.error()),
                      "Cannot parse the spreadsheet: the sheet has an invalid character "
                      "reference at row 7")
                << reference;
        }
    }
}

TEST(XmlReader, CharacterReferencesToCharactersAreRead) {
    RowLog log;
    auto parsed =
        parse_xml("<s a=\"&#x41;\">&#65;&#x9;&#xE9;&#x10FFFF;&#x1F600;&amp;#xD800;</s>", log);
    ASSERT_TRUE(parsed) << parsed.error().detail;
    EXPECT_EQ(log.texts, "A\t\xC3\xA9\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80&#xD800;");
}

TEST(XmlReader, MalformedXmlIsRefusedAsSuchAtItsRow) {
    RowLog log;
    auto parsed = parse_xml("<s><row r=\"3\"><c></d></row></s>", log);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().fault, WorkbookFault::MalformedXml);
    EXPECT_EQ(import_error_message(parsed.error()),
              "Cannot parse the spreadsheet: the sheet's XML is damaged at row 3");
}

} // namespace
} // namespace norva
