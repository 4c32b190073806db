#pragma once

#include "import/import_table.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// One relationship of an Office Open XML part: its id, type URI and target as written.
struct PartRelationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

/// The relationships listed in a relationships part (`_rels/*.rels`); `Spreadsheet` when the
/// part is no well-formed XML.
[[nodiscard]] ImportResult<std::vector<PartRelationship>> parse_relationships(std::string_view xml);

/// The archive entry a relationship target points at from a part in `source_folder` ("xl/",
/// "" for the package root). An absolute target ("/xl/a.xml") is taken from the root; "." and
/// ".." steps are resolved (never above the root).
[[nodiscard]] std::string relationship_part_name(std::string_view source_folder,
                                                 std::string_view target);

/// The part name a workbook relationship with `id` points at, resolved against "xl/";
/// nothing when the id is not listed, its target is empty, or the part is damaged.
[[nodiscard]] std::optional<std::string> workbook_relationship_part(std::string_view rels,
                                                                    const std::string& id);

} // namespace norva
