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

/// Turns the parser's events into the handler's: attributes come before their element, so
/// they are gathered until the element starts.
class XmlEvents {
  public:
    explicit XmlEvents(XmlHandler& handler) : m_handler(handler) {}

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) {}
    void attribute(std::string_view, std::string_view) {}

    void attribute(const orcus::sax_ns_parser_attribute& attribute) {
        if (m_attributes.m_size == m_attributes.m_list.size())
            m_attributes.m_list.emplace_back();
        XmlAttribute& slot = m_attributes.m_list[m_attributes.m_size++];
        slot.ns = uri(attribute.ns);
        slot.name = attribute.name;
        slot.value.assign(attribute.value);
    }
    void start_element(const orcus::sax_ns_parser_element& element) {
        m_handler.start_element(uri(element.ns), element.name, m_attributes);
        m_attributes.m_size = 0;
    }
    void end_element(const orcus::sax_ns_parser_element& element) {
        m_handler.end_element(uri(element.ns), element.name);
    }
    void characters(std::string_view text, bool) { m_handler.characters(text); }

  private:
    static std::string_view uri(orcus::xmlns_id_t id) {
        return id == orcus::XMLNS_UNKNOWN_ID || id == nullptr ? std::string_view()
                                                              : std::string_view(id);
    }

    XmlHandler& m_handler;
    XmlAttributes m_attributes;
};

ImportResult<void> parse_xml(std::string_view xml, XmlHandler& handler) {
    if (xml.starts_with("\xEF\xBB\xBF"))
        xml.remove_prefix(3);
    orcus::xmlns_repository repository;
    orcus::xmlns_context context = repository.create_context();
    XmlEvents events(handler);
    try {
        orcus::sax_ns_parser<XmlEvents> parser(xml.data(), xml.size(), context, events);
        parser.parse();
    } catch (const XmlStop&) {
    } catch (const std::exception& e) {
        return import_failure(ImportErrorKind::Spreadsheet, e.what());
    }
    return {};
}

} // namespace norva
