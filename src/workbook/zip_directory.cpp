/*
 * Turns a zip archive's bytes into a list of entries with their sizes and data positions, without
 * inflating anything. The end record is found first and gives the directory's offset and entry
 * count; the walk then steps from one directory entry to the next, checking each against its local
 * header. Reads go through a bounds-checked field reader, and the first failed check abandons the
 * whole list with an error.
 */
#include "workbook/zip_directory.hpp"

#include <optional>

namespace norva {
namespace {

// Kept as text because it is searched for; the two signatures below are compared with a field
// already read as a number.
constexpr std::string_view kEndSignature{"PK\x05\x06", 4};
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kEntryBytes = 46;
constexpr std::size_t kLocalHeaderBytes = 30;

/// Little-endian fields at fixed places; nothing for a place outside the bytes.
class Fields {
  public:
    explicit Fields(std::string_view bytes) : m_bytes(bytes) {}
    [[nodiscard]] std::optional<std::uint32_t> u16(std::uint64_t at) const { return le(at, 2); }
    [[nodiscard]] std::optional<std::uint32_t> u32(std::uint64_t at) const { return le(at, 4); }

  private:
    [[nodiscard]] std::optional<std::uint32_t> le(std::uint64_t at, int width) const {
        // Testing `at` first keeps the subtraction from wrapping, and no sum `at + width` is
        // formed that could overflow. With 10 bytes, a 4-byte read at 8 finds 2 left and gives
        // nothing.
        if (at > m_bytes.size() || m_bytes.size() - at < static_cast<std::uint64_t>(width))
            return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[at + i])) << (8 * i);
        return v;
    }
    std::string_view m_bytes;
};

std::unexpected<ImportError> damaged(std::string why) {
    return import_failure(ImportErrorKind::Spreadsheet, "zip directory: " + std::move(why));
}

} // namespace

ImportResult<std::vector<ZipDirectoryEntry>> read_zip_directory(std::string_view archive) {
    const Fields at(archive);
    const std::size_t end = archive.rfind(kEndSignature);
    // With 22 bytes present from `end`, the fields read below all exist, so they are dereferenced
    // unchecked.
    if (end == std::string_view::npos || archive.size() - end < kEndRecordBytes)
        return damaged("no end record");
    auto disk = at.u16(end + 4);
    auto directory_disk = at.u16(end + 6);
    auto entries_here = at.u16(end + 8);
    auto entries_total = at.u16(end + 10);
    auto directory_size = at.u32(end + 12);
    auto directory_offset = at.u32(end + 16);
    if (*disk != 0 || *directory_disk != 0 || *entries_here != *entries_total)
        return damaged("a multi-part archive");
    // zip64 marks its counts and offsets as all ones; no workbook within the import limits
    // needs it, so it is refused rather than read.
    if (*entries_total == 0xFFFF || *directory_size == 0xFFFFFFFF ||
        *directory_offset == 0xFFFFFFFF)
        return damaged("a zip64 archive");
    // Widened because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would come out as 0x10 and pass.
    if (static_cast<std::uint64_t>(*directory_offset) + *directory_size > end)
        return damaged("the directory lies outside the archive");

    std::vector<ZipDirectoryEntry> entries;
    std::uint64_t pos = *directory_offset;
    // Past the end `u32` gives nothing, which equals no signature, so the walk stops there too.
    while (at.u32(pos) == kEntrySignature) {
        auto compressed = at.u32(pos + 20);
        auto inflated = at.u32(pos + 24);
        auto name_length = at.u16(pos + 28);
        auto extra_length = at.u16(pos + 30);
        auto comment_length = at.u16(pos + 32);
        auto local_offset = at.u32(pos + 42);
        // This field ends at byte 46, the last of the fixed part, so its presence proves the
        // earlier ones.
        if (!local_offset)
            return damaged("an entry is cut short");
        const std::uint64_t entry_end =
            pos + kEntryBytes + *name_length + *extra_length + *comment_length;
        if (entry_end > archive.size())
            return damaged("an entry is cut short");
        ZipDirectoryEntry entry;
        entry.name = std::string(archive.substr(pos + kEntryBytes, *name_length));
        entry.compressed_size = *compressed;
        entry.inflated_size = *inflated;

        // The data follows the local header, whose own name and extra field may differ in
        // length from the directory's.
        if (at.u32(*local_offset) != kLocalSignature)
            return damaged("no local header for " + entry.name);
        auto local_name = at.u16(*local_offset + 26);
        auto local_extra = at.u16(*local_offset + 28);
        if (!local_name || !local_extra)
            return damaged("a local header is cut short");
        // A local header at 100 with a 5-byte name and no extra field puts the data at 135.
        entry.data_offset = *local_offset + kLocalHeaderBytes + *local_name + *local_extra;
        if (entry.data_offset > archive.size() ||
            entry.compressed_size > archive.size() - entry.data_offset)
            return damaged("an entry is larger than the archive");
        entries.push_back(std::move(entry));
        pos = entry_end;
    }
    // The walk stops at the first missing signature, so this catches both a short and an overlong
    // run.
    if (entries.size() != *entries_total)
        return damaged("the end record counts another number of entries");
    return entries;
}

} // namespace norva
