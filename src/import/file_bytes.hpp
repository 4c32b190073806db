#pragma once

#include "import/import_table.hpp"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <string>

namespace norva {

/// Read at most the size limit plus one byte of `in` into `out` (one more than the limit tells
/// a file that grew past it), sized for `expected` bytes. False on a read failure.
[[nodiscard]] inline bool read_capped(std::istream& in, std::uintmax_t expected, std::string& out) {
    std::size_t capacity =
        static_cast<std::size_t>(std::min<std::uintmax_t>(expected, kImportMaxFileBytes)) + 1;
    bool ok = true;
    // Filled straight from the file, without clearing the buffer first.
    out.resize_and_overwrite(capacity, [&](char* data, std::size_t n) {
        in.read(data, static_cast<std::streamsize>(n));
        ok = !in.bad();
        return static_cast<std::size_t>(in.gcount());
    });
    return ok;
}

} // namespace norva
