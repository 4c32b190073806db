#pragma once

#include "import/import_table.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace norva {

/// `target` of a relationship written in the part folder `source_folder` ("xl/", "" for the
/// package root), as a path relative to that folder. An absolute target ("/xl/a.xml") is made
/// relative; any other target is returned unchanged.
[[nodiscard]] std::string relative_relationship_target(std::string_view source_folder,
                                                       std::string_view target);

/// The xlsx workbook with every absolute relationship target (`Target="/xl/..."`) rewritten
/// as a relative one, or nothing when it has none. Writers such as Python's openpyxl (and so
/// pandas) write absolute targets, which the workbook library does not follow: it finds the
/// sheets but reads none of their cells. The copy keeps every other part as it was stored.
[[nodiscard]] ImportResult<std::optional<std::string>>
xlsx_with_relative_targets(std::string_view workbook_bytes);

} // namespace norva
