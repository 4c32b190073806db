/*
 * Pulls one named stream out of the bytes of a compound file. open() checks the header, gathers
 * the sector table into m_fat and loads the directory; stream() searches that directory and hands
 * the start and size it finds to chain() or, for small streams, to mini_stream(). The search
 * relies on what open() stored, so open() has to succeed first. The mini stream and its table are
 * themselves read through chain(), when first needed.
 */
#include "workbook/compound_file.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

// A compound file is a small file system: fixed-size sectors, a table (the FAT) that chains
// them into streams, and a directory of named streams. Small streams live in a mini stream
// of 64-byte sectors with a table of their own. Every number read is checked against the
// file, and every chain against the number of sectors, so damage ends the read.
namespace norva {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kDirectoryEntrySize = 128;

// Reads four bytes, lowest first, so 01 02 00 00 gives 513. There is no range check here: the
// caller must know that at + 3 lies inside the bytes.
std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t u16_at(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

ImportResult<std::string> broken(const char* why) {
    return import_failure(ImportErrorKind::Spreadsheet, why);
}

class CompoundFile {
  public:
    explicit CompoundFile(std::string_view bytes) : m_bytes(bytes) {}

    ImportResult<void> open() {
        if (m_bytes.size() < kHeaderSize ||
            !m_bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return import_failure(ImportErrorKind::Spreadsheet, "not a compound file");
        const std::uint16_t shift = u16_at(m_bytes, 0x1E);
        const std::uint16_t mini_shift = u16_at(m_bytes, 0x20);
        // Sectors are 512 or 4096 bytes and mini sectors 64. mini_stream() has that 64 as a
        // constant, so admitting another shift here means changing it there too.
        if ((shift != 9 && shift != 12) || mini_shift != 6)
            return import_failure(ImportErrorKind::Spreadsheet, "unknown sector size");
        m_sector_size = std::size_t{1} << shift;
        // The header fills the first sector; a file shorter than that has no sectors at all,
        // and counting them would wrap around.
        if (m_bytes.size() < m_sector_size)
            return import_failure(ImportErrorKind::Spreadsheet, "shorter than its header sector");
        // The header's sector is not counted and a partial one at the end is dropped: 2048 bytes
        // in sectors of 512 give 3. A number below this count names a sector wholly inside the
        // file, which is why it is tested before offset() is used.
        m_sector_count = m_bytes.size() / m_sector_size - 1;
        m_mini_cutoff = u32_at(m_bytes, 0x38);

        // The FAT's own sectors: 109 listed in the header, the rest in a chain of DIFAT sectors.
        std::vector<std::uint32_t> fat_sectors;
        for (std::size_t i = 0; i < 109; ++i)
            if (const auto s = u32_at(m_bytes, 0x4C + 4 * i); s < m_sector_count)
                fat_sectors.push_back(s);
        std::uint32_t difat = u32_at(m_bytes, 0x44);
        // The end marker needs no test of its own: it is out of range as a sector number, and that
        // stops the loop.
        for (std::size_t hops = 0; difat < m_sector_count; ++hops) {
            if (hops > m_sector_count)
                return import_failure(ImportErrorKind::Spreadsheet, "the DIFAT loops");
            const std::size_t at = offset(difat);
            // The last slot of a DIFAT sector holds the number of the next one, so 512 bytes give
            // 127 entries and a link at byte 508.
            const std::size_t per_sector = m_sector_size / 4 - 1;
            for (std::size_t i = 0; i < per_sector; ++i)
                if (const auto s = u32_at(m_bytes, at + 4 * i); s < m_sector_count)
                    fat_sectors.push_back(s);
            difat = u32_at(m_bytes, at + 4 * per_sector);
        }
        // Repeated entries are not filtered out above, so this bound also keeps m_fat from
        // outgrowing the file.
        if (fat_sectors.size() > m_sector_count)
            return import_failure(ImportErrorKind::Spreadsheet, "the FAT is larger than the file");
        // Joined in the order listed, so that m_fat[n] is the sector that follows sector n.
        for (const std::uint32_t s : fat_sectors)
            for (std::size_t i = 0; i < m_sector_size / 4; ++i)
                m_fat.push_back(u32_at(m_bytes, offset(s) + 4 * i));

        // No length is known for the directory here, so UINT64_MAX asks chain() to go on to the
        // end marker.
        auto directory = chain(u32_at(m_bytes, 0x30), m_fat, UINT64_MAX);
        if (!directory)
            return std::unexpected(directory.error());
        m_directory = std::move(*directory);
        if (m_directory.size() < kDirectoryEntrySize)
            return import_failure(ImportErrorKind::Spreadsheet, "no root entry");
        return {};
    }

    ImportResult<std::string> stream(std::u16string_view wanted) {
        const std::size_t entries = m_directory.size() / kDirectoryEntrySize;
        // Entry 0 is the root, which describes the mini stream and is read by mini_stream(), so
        // the search starts at 1.
        for (std::size_t e = 1; e < entries; ++e) {
            const std::string_view entry =
                std::string_view(m_directory).substr(e * kDirectoryEntrySize, kDirectoryEntrySize);
            if (entry[0x42] != 2) // a stream
                continue;
            // The byte count includes a closing null of two bytes, so a name of 4 characters is
            // stored with 10. The cap at 64 keeps a damaged count inside the name field.
            const std::size_t name_bytes = std::min<std::size_t>(u16_at(entry, 0x40), 64);
            if (name_bytes < 2 || (name_bytes - 2) / 2 != wanted.size())
                continue;
            bool same = true;
            for (std::size_t i = 0; i < wanted.size() && same; ++i) {
                char16_t c = static_cast<char16_t>(u16_at(entry, 2 * i));
                char16_t w = wanted[i];
                // Both sides are folded, but only in the ASCII range; other letters must match
                // exactly.
                if (c >= u'a' && c <= u'z')
                    c = static_cast<char16_t>(c - u'a' + u'A');
                if (w >= u'a' && w <= u'z')
                    w = static_cast<char16_t>(w - u'a' + u'A');
                same = c == w;
            }
            if (!same)
                continue;
            // Only four bytes are read, so the size can never equal UINT64_MAX, which chain()
            // takes as no limit.
            const std::uint64_t size = u32_at(entry, 0x78);
            const std::uint32_t start = u32_at(entry, 0x74);
            // With a cutoff of 4096, a stream of 4096 bytes lies in ordinary sectors and one of
            // 4095 in the mini stream. The start number counts in the sectors of whichever is
            // chosen.
            if (size >= m_mini_cutoff)
                return chain(start, m_fat, size);
            return mini_stream(start, size);
        }
        return broken("the stream is missing");
    }

  private:
    /// Where a sector begins; computed in the width of sizes, so no sector number wraps it.
    std::size_t offset(std::uint32_t sector) const {
        return (std::size_t{sector} + 1) * m_sector_size;
    }

    /// The sectors of a chain, joined and cut to `size` bytes.
    ImportResult<std::string> chain(std::uint32_t start, const std::vector<std::uint32_t>& fat,
                                    std::uint64_t size) const {
        std::string out;
        std::uint32_t sector = start;
        // Whole sectors are added until the size is covered: 700 bytes in sectors of 512 take two,
        // and the 1024 bytes are then cut to 700. A size of 0 gives an empty string without
        // looking at the start sector.
        for (std::size_t hops = 0; sector != kEndOfChain && out.size() < size; ++hops) {
            // The hop limit matters most when no size is given, since a table that points back at
            // itself would otherwise append without end.
            if (sector >= m_sector_count || sector >= fat.size() || hops > m_sector_count)
                return broken("a sector chain is broken");
            out.append(m_bytes.substr(offset(sector), m_sector_size));
            sector = fat[sector];
        }
        if (size != UINT64_MAX) {
            if (out.size() < size)
                return broken("a stream is cut short");
            out.resize(static_cast<std::size_t>(size));
        }
        return out;
    }

    ImportResult<std::string> mini_stream(std::uint32_t start, std::uint64_t size) {
        // The flag is set, and m_mini_fat filled, only after both chains were read, so a failed
        // attempt leaves no partial table for the next call to add to.
        if (!m_mini_loaded) {
            const std::string_view root =
                std::string_view(m_directory).substr(0, kDirectoryEntrySize);
            auto mini = chain(u32_at(root, 0x74), m_fat, u32_at(root, 0x78));
            if (!mini)
                return std::unexpected(mini.error());
            m_mini = std::move(*mini);
            auto table = chain(u32_at(m_bytes, 0x3C), m_fat, UINT64_MAX);
            if (!table)
                return std::unexpected(table.error());
            for (std::size_t i = 0; i + 4 <= table->size(); i += 4)
                m_mini_fat.push_back(u32_at(*table, i));
            m_mini_loaded = true;
        }
        constexpr std::size_t kMiniSector = 64;
        const std::size_t mini_sectors = m_mini.size() / kMiniSector;
        std::string out;
        std::uint32_t sector = start;
        for (std::size_t hops = 0; out.size() < size; ++hops) {
            // An end marker met before the size is reached fails the range test too, so a stream
            // cut short is reported here as well.
            if (sector >= mini_sectors || sector >= m_mini_fat.size() || hops > mini_sectors)
                return broken("a mini sector chain is broken");
            // Mini sector 0 starts at byte 0 of the mini stream; there is no header to step over
            // as in offset().
            out.append(std::string_view(m_mini).substr(sector * kMiniSector, kMiniSector));
            sector = m_mini_fat[sector];
        }
        out.resize(static_cast<std::size_t>(size));
        return out;
    }

    std::string_view m_bytes;
    std::size_t m_sector_size = 512;
    std::size_t m_sector_count = 0;
    std::uint32_t m_mini_cutoff = 4096;
    std::vector<std::uint32_t> m_fat;
    std::string m_directory;
    bool m_mini_loaded = false;
    std::string m_mini;
    std::vector<std::uint32_t> m_mini_fat;
};

} // namespace

// Parses the file anew on each call. The string returned is a copy, so `bytes` need only live
// until the call ends.
ImportResult<std::string> compound_file_stream(std::string_view bytes, std::u16string_view name) {
    CompoundFile file(bytes);
    if (auto opened = file.open(); !opened)
        return std::unexpected(opened.error());
    return file.stream(name);
}

} // namespace norva
