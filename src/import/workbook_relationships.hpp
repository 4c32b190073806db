#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace norva {

/// The part name a workbook relationship with `id` points at, resolved against "xl/" (an
/// absolute target loses its leading "/"); nothing when the id is not listed.
[[nodiscard]] std::optional<std::string> workbook_relationship_part(std::string_view rels,
                                                                    const std::string& id);

} // namespace norva
