#pragma once

#include "storage/import/import_table.hpp"

#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace norva {

/// A read-only zip archive over bytes in memory (libzip); entries are inflated under a cap.
class ZipReader {
public:
    /// Open the archive, or `Spreadsheet` when the bytes are no zip archive.
    [[nodiscard]] static ImportResult<ZipReader> open(std::string_view bytes);

    /// True when the archive holds an entry of exactly this name.
    [[nodiscard]] bool has(const std::string& name) const;
    /// The sum of the declared inflated sizes of every entry.
    [[nodiscard]] std::uint64_t declared_inflated_bytes() const;
    /// The inflated entry; `Spreadsheet` when it is missing or damaged, `TooLarge` when it
    /// inflates to more than `max_bytes` (whatever its header declares).
    [[nodiscard]] ImportResult<std::string> read(const std::string& name,
                                                 std::uint64_t max_bytes) const;

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    explicit ZipReader(zip* archive) : m_archive(archive) {}
    std::unique_ptr<zip, Closer> m_archive;
};

} // namespace norva
