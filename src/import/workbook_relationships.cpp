/*
 * Looks up a relationship by its id with a plain text scan of the relationships part.
 */
#include "import/workbook_relationships.hpp"

#include "import/xml_attribute.hpp"

namespace norva {

std::optional<std::string> workbook_relationship_part(std::string_view rels,
                                                      const std::string& id) {
    std::size_t pos = 0;
    // The search text also matches the enclosing `<Relationships` tag, so the Id comparison
    // decides which tag counts.
    while ((pos = rels.find("<Relationship", pos)) != std::string_view::npos) {
        auto end = rels.find('>', pos);
        if (end == std::string_view::npos)
            break;
        std::string_view tag = rels.substr(pos, end - pos);
        pos = end;
        if (xml_attribute(tag, "Id") != id)
            continue;
        std::string target = xml_attribute(tag, "Target");
        if (target.empty())
            return std::nullopt;
        // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give
        // "xl/worksheets/sheet1.xml".
        if (target.front() == '/')
            return target.substr(1);
        return "xl/" + target;
    }
    return std::nullopt;
}

} // namespace norva
