#pragma once

#include "import/import_table.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The workbook parts are XML; they are read with a namespace-aware SAX parser, so a writer's
// choice of prefixes (`<x:c>` as well as `<c>`) and of entity spelling does not matter.
namespace norva {

/// One attribute of a start tag: its namespace URI ("" when it has none), local name and value
/// with references expanded.
struct XmlAttribute {
    std::string_view ns;
    std::string_view name;
    std::string value;
};

/// The attributes of one start tag.
class XmlAttributes {
  public:
    /// The value of the attribute, or "" when the tag has none of that name.
    [[nodiscard]] std::string_view get(std::string_view ns, std::string_view name) const;
    [[nodiscard]] bool has(std::string_view ns, std::string_view name) const;

  private:
    friend class XmlEvents;
    std::vector<XmlAttribute> m_list;
    std::size_t m_size = 0; // the list keeps its entries' room from tag to tag
};

/// What a part's reader does with the parts of a document, in document order. Names are the
/// elements' namespace URIs ("" when none) and local names.
class XmlHandler {
  public:
    virtual ~XmlHandler() = default;
    virtual void start_element(std::string_view ns, std::string_view name,
                               const XmlAttributes& attributes) = 0;
    virtual void end_element(std::string_view ns, std::string_view name) = 0;
    /// Character data, references expanded; one text may come in several pieces.
    virtual void characters(std::string_view text) = 0;
    /// The sheet's row (from 1) the parse has come to, for a refusal that names it; 0 for a
    /// part that has no rows.
    [[nodiscard]] virtual std::uint32_t row_reached() const { return 0; }
};

/// Thrown from a handler to end the parse early; `parse_xml` then succeeds.
struct XmlStop {};

/// Parse `xml` (a leading byte-order mark is skipped) into `handler`. Malformed XML is
/// `Spreadsheet` with the fault `MalformedXml`, a character reference to no character XML
/// allows `InvalidCharacterReference` (both at the handler's `row_reached`): the parser is
/// never handed such a reference. Nothing is ever resolved from outside the document.
[[nodiscard]] ImportResult<void> parse_xml(std::string_view xml, XmlHandler& handler);
/// The same, parsing `xml` where it lies instead of a copy: a few hundred bytes are appended
/// for the parse (room for them saves moving a part of many megabytes) and taken off after.
/// A document refused for a character reference is left cut where the reference begins.
[[nodiscard]] ImportResult<void> parse_xml_in_place(std::string& xml, XmlHandler& handler);

/// Namespaces of the workbook parts.
namespace xmlns {
inline constexpr std::string_view kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kStrictRelationships =
    "http://purl.oclc.org/ooxml/officeDocument/relationships";
inline constexpr std::string_view kSpreadsheet =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kStrictSpreadsheet =
    "http://purl.oclc.org/ooxml/spreadsheetml/main";
inline constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr std::string_view kCalcExt =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
} // namespace xmlns

} // namespace norva
