#pragma once

#include "import/import_table.hpp"

#include <cstddef>
#include <string>
#include <string_view>

// What the workbook reading child sends back to the program: the import table, or the refusal,
// in a length-prefixed form. All numbers are 32-bit little-endian.
//
//   "NVR1"  then  'T' columns(1..100) {length text}×columns rows(1..10,000) {length text}×cells
//            or   'E' kind(one byte) length detail fault(one byte) row
//
// Nothing may follow. The decoder trusts no number in it: a reply that is cut short, too long,
// out of the limits, not UTF-8 or with headers the import could not have made is refused.
namespace norva {

/// Most bytes a reply may take: the most cell text a sheet gives, and the lengths of a full
/// table's cells.
inline constexpr std::size_t kMaxImportReplyBytes =
    kSheetMaxTextBytes + 4 * (kImportMaxRows + 1) * kImportMaxColumns + 64 * 1024;

/// The reply for a read's result.
[[nodiscard]] std::string encode_import_reply(const ImportResult<ImportTable>& result);

/// The result a reply carries; a malformed reply is `Spreadsheet` with a detail that starts
/// "malformed reply".
[[nodiscard]] ImportResult<ImportTable> decode_import_reply(std::string_view reply);

} // namespace norva
