#include "workbook/xml_reader.hpp"

#include <gtest/gtest.h>

#include <string>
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
        EventLog log;
        auto parsed = parse_xml(document, log);
        ASSERT_FALSE(parsed) << document;
        EXPECT_EQ(parsed.error().kind, ImportErrorKind::Spreadsheet) << document;
        for (const auto& event : log.events)
            EXPECT_EQ(event.find_first_of("?]-"), std::string::npos) << document << ": " << event;
    }
}

TEST(XmlReader, ADocumentEndingRightAfterItsLastTagIsReadWhole) {
    EventLog log;
    ASSERT_TRUE(parse_xml("\xEF\xBB\xBF<a b=\"x&amp;y\">t&lt;u</a>", log));
    EXPECT_EQ(log.events, (std::vector<std::string>{"<a b=x&y", "t<u", "/a"}));
}

} // namespace
} // namespace norva
