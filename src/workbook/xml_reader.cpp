#include "workbook/xml_reader.hpp"

#include <orcus/sax_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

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
// it looks for. It is therefore given the document followed by a run of the characters that end
// every construct: it meets one within a few bytes and stops as malformed, inside what it was
// given, and an event that reaches into the run shows that the document itself had ended.
void append_stops(std::string& text) {
    text.reserve(text.size() + kParserStops.size() * kParserStopRuns);
    for (std::size_t i = 0; i < kParserStopRuns; ++i)
        text.append(kParserStops);
}

bool reaches_past_document(std::string_view text, std::string_view input,
                           std::size_t document_size) {
    // Values with references expanded live in the parser's own buffer, never in the run.
    const char* begin = input.data();
    const char* end = begin + input.size();
    if (text.data() < begin || text.data() >= end)
        return false;
    return static_cast<std::size_t>(text.data() - begin) + text.size() > document_size;
}
} // namespace

/// Turns the parser's events into the handler's, with every name in its namespace: the
/// declarations in scope are kept in `m_namespaces`, and each open element's own ones are
/// taken back when it closes. Attributes come before their element, so they are gathered until
/// the element starts. Nothing is allocated per element once the first few have been read (a
/// sheet has millions of them).
class XmlEvents {
  public:
    XmlEvents(XmlHandler& handler, orcus::xmlns_context& namespaces, std::string_view input,
              std::size_t document_size)
        : m_handler(handler), m_namespaces(namespaces), m_input(input),
          m_document_size(document_size) {}

    void doctype(const orcus::sax::doctype_declaration&) {}
    // The attributes of a declaration (`<?xml version=...?>`) belong to no element.
    void start_declaration(std::string_view) { m_in_declaration = true; }
    void end_declaration(std::string_view) { m_in_declaration = false; }

    void attribute(const orcus::sax::parser_attribute& attribute) {
        if (m_in_declaration)
            return;
        check_repeated(attribute.ns, attribute.name);
        if (attribute.ns.empty() && attribute.name == "xmlns") {
            declare({}, attribute.value); // the default namespace
            return;
        }
        if (attribute.ns == "xmlns") {
            if (!attribute.name.empty())
                declare(attribute.name, attribute.value);
            return;
        }
        check(attribute.name, true);
        check(attribute.value, true);
        if (m_attributes.m_size == m_attributes.m_list.size())
            m_attributes.m_list.emplace_back();
        XmlAttribute& slot = m_attributes.m_list[m_attributes.m_size++];
        slot.ns = attribute.ns.empty() ? std::string_view() : namespace_of(attribute.ns).uri;
        slot.name = attribute.name;
        slot.value.assign(attribute.value);
    }
    void start_element(const orcus::sax::parser_element& element) {
        const Namespace ns = namespace_of(element.ns);
        m_open.push_back({ns, element.name, m_declared_before});
        m_declared_before = m_declared.size();
        check(element.name, true);
        ++m_depth;
        m_handler.start_element(ns.uri, element.name, m_attributes);
        m_attributes.m_size = 0;
        forget_attribute_names();
    }
    void end_element(const orcus::sax::parser_element& element) {
        if (m_open.empty()) // the parser refuses a closing tag without an open element first
            throw orcus::sax::malformed_xml_error("incorrect nesting in xml stream", -1);
        const OpenElement open = m_open.back();
        if (open.ns.id != namespace_of(element.ns).id || open.name != element.name)
            throw orcus::sax::malformed_xml_error("mis-matching closing element.", -1);
        check(open.name, true);
        m_handler.end_element(open.ns.uri, open.name);
        if (--m_depth == 0)
            throw DocumentEnd{};
        // The element's own declarations go out of scope with it.
        for (std::size_t i = open.declared_before; i < m_declared.size(); ++i)
            m_namespaces.pop(m_declared[i]);
        if (open.declared_before < m_declared.size())
            forget_lookup();
        m_declared.resize(open.declared_before);
        m_declared_before = open.declared_before;
        m_open.pop_back();
    }
    void characters(std::string_view text, bool) {
        check(text, m_depth > 0);
        m_handler.characters(text);
    }

  private:
    /// An attribute's prefix and local name; both lie in the document itself.
    using AttributeName = std::pair<std::string_view, std::string_view>;
    struct AttributeNameHash {
        std::size_t operator()(const AttributeName& name) const {
            const std::hash<std::string_view> hash;
            return hash(name.first) * 31 + hash(name.second);
        }
    };

    /// A namespace as the parser knows it, and its URI ("" for none).
    struct Namespace {
        orcus::xmlns_id_t id = nullptr;
        std::string_view uri;
    };
    struct OpenElement {
        Namespace ns;
        std::string_view name;
        std::size_t declared_before; // the declarations in `m_declared` made outside it
    };

    /// `in_markup`: the text belongs to a tag or to an element's content, so reaching past the
    /// document means it was cut short; text after the root element does not count.
    void check(std::string_view text, bool in_markup) const {
        if (reaches_past_document(text, m_input, m_document_size))
            throw PastDocument{in_markup};
    }
    static std::string_view uri(orcus::xmlns_id_t id) {
        return id == orcus::XMLNS_UNKNOWN_ID || id == nullptr ? std::string_view()
                                                              : std::string_view(id);
    }

    /// An attribute named twice in one start tag (by prefix and name) makes the document
    /// malformed. Tags have a few attributes, which are compared one by one; a tag of many
    /// (a hostile one) is looked up in a set instead, so that it costs no square of them.
    void check_repeated(std::string_view prefix, std::string_view name) {
        constexpr std::size_t kComparedOneByOne = 16;
        const AttributeName key{prefix, name};
        bool repeated = false;
        if (m_attribute_names.size() < kComparedOneByOne) {
            repeated = std::ranges::find(m_attribute_names, key) != m_attribute_names.end();
            m_attribute_names.push_back(key);
            if (m_attribute_names.size() == kComparedOneByOne)
                m_many_attribute_names.insert(m_attribute_names.begin(), m_attribute_names.end());
        } else {
            repeated = !m_many_attribute_names.insert(key).second;
        }
        if (repeated)
            throw orcus::sax::malformed_xml_error(
                "You can't define two attributes of the same name in the same element.", -1);
    }
    void forget_attribute_names() {
        m_attribute_names.clear();
        if (!m_many_attribute_names.empty())
            m_many_attribute_names = {}; // its buckets too, or every later tag would clear them
    }

    void declare(std::string_view prefix, std::string_view uri) {
        m_namespaces.push(prefix, uri);
        m_declared.push_back(prefix);
        forget_lookup();
    }

    /// The namespace a prefix stands for here. Nearly every name of a part has the same
    /// prefix, so the last lookup is kept until a declaration comes or goes.
    Namespace namespace_of(std::string_view prefix) {
        if (!m_last_lookup || m_last_prefix != prefix) {
            m_last_prefix = prefix;
            const orcus::xmlns_id_t id = m_namespaces.get(prefix);
            m_last_namespace = {id, uri(id)};
            m_last_lookup = true;
        }
        return m_last_namespace;
    }
    void forget_lookup() { m_last_lookup = false; }

    XmlHandler& m_handler;
    orcus::xmlns_context& m_namespaces;
    std::string_view m_input;
    std::size_t m_document_size;
    std::size_t m_depth = 0;
    bool m_in_declaration = false;
    XmlAttributes m_attributes;
    std::vector<OpenElement> m_open;
    std::vector<std::string_view> m_declared; // prefixes declared by the open elements, in order
    std::size_t m_declared_before = 0;        // where the next element's declarations begin
    std::vector<AttributeName> m_attribute_names;
    std::unordered_set<AttributeName, AttributeNameHash> m_many_attribute_names;
    bool m_last_lookup = false;
    std::string_view m_last_prefix;
    Namespace m_last_namespace;
};

namespace {

/// Whether `c` is a character an XML document may hold (XML 1.0, production 2).
bool is_xml_char(std::uint64_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// Where the first character reference of `xml` lies that names no character XML allows, or
/// one too long to name any; npos when there is none. The parser must never see one: it
/// asserts on a code point past U+10FFFF, writes a surrogate as bytes that are no UTF-8, and
/// throws its number conversion's own exception for a number past its range.
std::size_t invalid_character_reference(std::string_view xml) {
    for (std::size_t at = xml.find("&#"); at != std::string_view::npos;
         at = xml.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < xml.size() && (xml[i] == 'x' || xml[i] == 'X');
        if (hex)
            ++i;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; i < xml.size() && xml[i] != ';'; ++i, ++digits) {
            const char c = xml[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0 || digits >= 16)
                return at; // no number, or one longer than any code point
            value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        }
        if (i >= xml.size() || digits == 0 || !is_xml_char(value))
            return at;
    }
    return std::string_view::npos;
}

ImportResult<void> refusal(XmlHandler& handler, WorkbookFault fault, std::string detail) {
    return workbook_fault(fault, std::move(detail), handler.row_reached());
}

/// Parse `input`: a document of `document_size` bytes followed by the stops.
ImportResult<void> parse_with_stops(std::string_view input, std::size_t document_size,
                                    XmlHandler& handler) {
    orcus::xmlns_repository repository;
    orcus::xmlns_context context = repository.create_context();
    XmlEvents events(handler, context, input, document_size);
    try {
        // The parser is given the stops too, so that it never steps past the end of what it
        // was given; the events say whether it ran into them.
        orcus::sax_parser<XmlEvents> parser(input.data(), input.size(), events);
        parser.parse();
    } catch (const XmlStop&) {
    } catch (const DocumentEnd&) {
    } catch (const PastDocument& past) {
        if (past.in_markup)
            return refusal(handler, WorkbookFault::MalformedXml, "the XML ends inside markup");
    } catch (const std::exception& e) {
        return refusal(handler, WorkbookFault::MalformedXml, e.what());
    }
    return {};
}

/// Parse `document` (with room for the stops after it): up to a bad character reference only,
/// so that the handler has come to the row it lies in, which the refusal then names.
ImportResult<void> parse_document(std::string& document, std::size_t start, XmlHandler& handler) {
    const std::size_t size = document.size();
    const std::size_t bad = invalid_character_reference(std::string_view(document).substr(start));
    if (bad != std::string_view::npos) {
        document.resize(start + bad);
        append_stops(document);
        auto before = parse_with_stops(std::string_view(document).substr(start), bad, handler);
        document.resize(start + bad);
        // What the parse before it found is no matter (the document is cut there): the
        // reference is.
        (void)before;
        return refusal(handler, WorkbookFault::InvalidCharacterReference,
                       "an invalid character reference");
    }
    append_stops(document);
    auto parsed = parse_with_stops(std::string_view(document).substr(start), size - start, handler);
    document.resize(size);
    return parsed;
}

std::size_t byte_order_mark_size(std::string_view xml) {
    return xml.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

} // namespace

ImportResult<void> parse_xml(std::string_view xml, XmlHandler& handler) {
    xml.remove_prefix(byte_order_mark_size(xml));
    std::string copy(xml);
    return parse_document(copy, 0, handler);
}

ImportResult<void> parse_xml_in_place(std::string& xml, XmlHandler& handler) {
    return parse_document(xml, byte_order_mark_size(xml), handler);
}

} // namespace norva
