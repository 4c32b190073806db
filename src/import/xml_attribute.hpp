#pragma once

#include <string>
#include <string_view>

namespace norva {

/// The value of attribute `name` inside the text of one XML start tag, with the five
/// predefined entities expanded; "" when absent. Nothing is ever resolved from outside.
[[nodiscard]] std::string xml_attribute(std::string_view tag, std::string_view name);

/// Appends XML text with the five predefined entities expanded and, when
/// `character_references` is set, numeric references ("&#233;", "&#x2713;") as UTF-8. Any
/// other reference is kept as written.
void append_xml_text(std::string& out, std::string_view text, bool character_references);

} // namespace norva
