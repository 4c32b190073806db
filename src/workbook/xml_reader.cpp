#include "workbook/xml_reader.hpp"

#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include <exception>

namespace norva {

std::string_view XmlAttributes::get(std::string_view ns, std::string_view name) const {
    for (std::size_t i = 0; i < m_size; ++i)
        if (m_list[i].name == name && m_list[i].ns == ns)
            return m_list[i].value;
    return {};
}

bool XmlAttributes::has(std::string_view ns, std::string_view name) const {
    for (std::size_t i = 0; i < m_size; ++i)
        if (m_list[i].name == name && m_list[i].ns == ns)
            return true;
    return false;
}

namespace {
// Quotes end attribute values, "?>" declarations, "-->" comments, "]]>" character data, ">"
// tags, "<" text; after any of them the next character is one no construct may continue with.
constexpr std::string_view kParserStops = "\"'>?>-->]]><";
constexpr std::size_t kParserStopRuns = 24;

/// An event that reaches past the document: the parser has run into the stops after it,
/// inside markup (the document was cut short) or outside every element (it was whole).
struct PastDocument {
    bool in_markup;
};
/// The root element has ended: nothing after it is read.
struct DocumentEnd {};

// liborcus's parser (0.17) can step past the end of a document that stops inside markup (an
// unclosed attribute value, declaration or tag) and then reads on until it meets the character
// it looks for. It is therefore given a copy followed by a run of the characters that end every
// construct: it meets one within a few bytes and stops as malformed, inside the copy, and an
// event that reaches into the run shows that the document itself had ended.
std::string parser_input(std::string_view xml) {
    std::string copy;
    copy.reserve(xml.size() + kParserStops.size() * kParserStopRuns);
    copy.append(xml);
    for (std::size_t i = 0; i < kParserStopRuns; ++i)
        copy.append(kParserStops);
    return copy;
}

bool reaches_past_document(std::string_view text, std::string_view copy,
                           std::size_t document_size) {
    // Values with references expanded live in the parser's own buffer, never in the run.
    const char* begin = copy.data();
    const char* end = begin + copy.size();
    if (text.data() < begin || text.data() >= end)
        return false;
    return static_cast<std::size_t>(text.data() - begin) + text.size() > document_size;
}
} // namespace

/// Turns the parser's events into the handler's: attributes come before their element, so
/// they are gathered until the element starts.
class XmlEvents {
  public:
    XmlEvents(XmlHandler& handler, std::string_view copy, std::size_t document_size)
        : m_handler(handler), m_copy(copy), m_document_size(document_size) {}

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) {}
    void attribute(std::string_view, std::string_view) {}

    void attribute(const orcus::sax_ns_parser_attribute& attribute) {
        check(attribute.name, true);
        check(attribute.value, true);
        if (m_attributes.m_size == m_attributes.m_list.size())
            m_attributes.m_list.emplace_back();
        XmlAttribute& slot = m_attributes.m_list[m_attributes.m_size++];
        slot.ns = uri(attribute.ns);
        slot.name = attribute.name;
        slot.value.assign(attribute.value);
    }
    void start_element(const orcus::sax_ns_parser_element& element) {
        check(element.name, true);
        ++m_depth;
        m_handler.start_element(uri(element.ns), element.name, m_attributes);
        m_attributes.m_size = 0;
    }
    void end_element(const orcus::sax_ns_parser_element& element) {
        check(element.name, true);
        m_handler.end_element(uri(element.ns), element.name);
        if (--m_depth == 0)
            throw DocumentEnd{};
    }
    void characters(std::string_view text, bool) {
        check(text, m_depth > 0);
        m_handler.characters(text);
    }

  private:
    /// `in_markup`: the text belongs to a tag or to an element's content, so reaching past the
    /// document means it was cut short; text after the root element does not count.
    void check(std::string_view text, bool in_markup) const {
        if (reaches_past_document(text, m_copy, m_document_size))
            throw PastDocument{in_markup};
    }
    static std::string_view uri(orcus::xmlns_id_t id) {
        return id == orcus::XMLNS_UNKNOWN_ID || id == nullptr ? std::string_view()
                                                              : std::string_view(id);
    }

    XmlHandler& m_handler;
    std::string_view m_copy;
    std::size_t m_document_size;
    std::size_t m_depth = 0;
    XmlAttributes m_attributes;
};

ImportResult<void> parse_xml(std::string_view xml, XmlHandler& handler) {
    if (xml.starts_with("\xEF\xBB\xBF"))
        xml.remove_prefix(3);
    orcus::xmlns_repository repository;
    orcus::xmlns_context context = repository.create_context();
    const std::string copy = parser_input(xml);
    XmlEvents events(handler, copy, xml.size());
    try {
        // The parser is given the stops too, so that it never steps past the end of what it
        // was given; the events say whether it ran into them.
        orcus::sax_ns_parser<XmlEvents> parser(copy.data(), copy.size(), context, events);
        parser.parse();
    } catch (const XmlStop&) {
    } catch (const DocumentEnd&) {
    } catch (const PastDocument& past) {
        if (past.in_markup)
            return import_failure(ImportErrorKind::Spreadsheet, "the XML ends inside markup");
    } catch (const std::exception& e) {
        return import_failure(ImportErrorKind::Spreadsheet, e.what());
    }
    return {};
}

} // namespace norva
