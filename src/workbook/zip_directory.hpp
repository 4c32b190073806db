#pragma once

#include "import/import_table.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The central directory of a zip archive, read from the bytes themselves. On a damaged
// archive libzip may settle on an empty directory that an earlier end record describes, while
// the last end record in the file names other entries. This reader takes the last end record
// and walks the entries that follow its offset for as long as they carry the entry signature;
// an archive whose entries libzip does not see the same way is refused, so the sizes checked
// here are the sizes the readers inflate.
namespace norva {

struct ZipDirectoryEntry {
    std::string name;
    std::uint64_t compressed_size = 0;
    std::uint64_t inflated_size = 0;
    /// Where the entry's data starts (after its local header), inside the archive.
    std::uint64_t data_offset = 0;
};

/// The entries of the directory the archive's last end record points at. `Spreadsheet` when
/// there is no end record, when the directory or an entry's local header lies outside the
/// archive, when the entries found are not as many as the end record counts, for a multi-part
/// or zip64 archive, or for an entry whose data would reach past the archive.
[[nodiscard]] ImportResult<std::vector<ZipDirectoryEntry>>
read_zip_directory(std::string_view archive);

} // namespace norva
