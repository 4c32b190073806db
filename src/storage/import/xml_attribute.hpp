#pragma once

#include <string>
#include <string_view>

namespace norva {

/// The value of attribute `name` inside the text of one XML start tag, with the five
/// predefined entities expanded; "" when absent. Nothing is ever resolved from outside.
[[nodiscard]] std::string xml_attribute(std::string_view tag, std::string_view name);

} // namespace norva
