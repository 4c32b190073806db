#pragma once

#include "import/import_table.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace norva {

/// A read-only zip archive over bytes in memory (libzip); entries are inflated under a cap.
class ZipReader {
  public:
    /// Open the archive, or `Spreadsheet` when the bytes are no zip archive.
    [[nodiscard]] static ImportResult<ZipReader> open(std::string_view bytes);

    /// True when the archive holds an entry of exactly this name.
    [[nodiscard]] bool has(const std::string& name) const;
    /// The names of the archive's entries, in the archive's order.
    [[nodiscard]] std::vector<std::string> names() const;
    /// Check the sizes the archive declares in its own directory (see zip_directory.hpp):
    /// `Spreadsheet` when that directory is damaged, when libzip reads other entries than it
    /// lists, or when the entries would inflate to more than `max_inflated` bytes together.
    [[nodiscard]] ImportResult<void> check_declared_sizes(std::uint64_t max_inflated) const;
    /// The size the archive's directory declares for the entry's inflated data; nothing when
    /// the entry is missing or its size is not known.
    [[nodiscard]] std::optional<std::uint64_t> declared_size(const std::string& name) const;
    /// The inflated entry; `Spreadsheet` when it is missing or damaged, when it declares or
    /// inflates to more than `max_bytes`, or when it inflates past the size it declares.
    [[nodiscard]] ImportResult<std::string> read(const std::string& name,
                                                 std::uint64_t max_bytes) const;
    /// An entry's first bytes, at most `max_bytes`: the whole entry when `cut` is false.
    /// `Spreadsheet` as for `read`, except that an entry longer than `max_bytes` is cut.
    [[nodiscard]] ImportResult<std::string> read_start(const std::string& name,
                                                       std::uint64_t max_bytes, bool& cut) const;
    /// As `read`, with what is left of a budget shared by several reads as the limit; the
    /// budget shrinks by the bytes read.
    [[nodiscard]] ImportResult<std::string> read_counted(const std::string& name,
                                                         std::uint64_t& budget) const;

  private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    ZipReader(zip* archive, std::string_view bytes) : m_archive(archive), m_bytes(bytes) {}
    std::unique_ptr<zip, Closer> m_archive;
    std::string_view m_bytes; ///< the archive itself, which libzip reads in place
};

/// Free an inflated part's buffer at once: assigning an empty string to it would keep it.
inline void release_part(std::string& part) {
    std::string().swap(part);
}

} // namespace norva
