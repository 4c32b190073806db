#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace norva::test {

/// One entry of a zip archive: its name and its content.
using ZipEntry = std::pair<std::string, std::string_view>;

/// The bytes of a zip archive holding `entries`, deflated, in the order given.
[[nodiscard]] std::string zip_archive(std::span<const ZipEntry> entries);

} // namespace norva::test
