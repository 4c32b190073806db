#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norva::test {

/// The records of RFC 4180 text (quoted fields, doubled quotes, CR LF or LF line ends), for
/// reading expected rows independently of the import's own reader.
[[nodiscard]] std::vector<std::vector<std::string>> csv_rows(std::string_view text);

/// The bytes of a file ("" when it cannot be read).
[[nodiscard]] std::string file_text(const std::string& path);

} // namespace norva::test
