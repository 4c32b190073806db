#include "workbook/zip_reader.hpp"

#include "workbook/workbook_readers.hpp"
#include "workbook/zip_directory.hpp"

#include <zip.h>

#include <algorithm>

namespace norva {

void ZipReader::Closer::operator()(zip* archive) const {
    zip_discard(archive);
}

ImportResult<ZipReader> ZipReader::open(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return import_failure(ImportErrorKind::Spreadsheet, "cannot read the archive");
    }
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        std::string detail = zip_error_strerror(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        return import_failure(ImportErrorKind::Spreadsheet, detail);
    }
    zip_error_fini(&error);
    return ZipReader(archive, bytes);
}

bool ZipReader::has(const std::string& name) const {
    return zip_name_locate(m_archive.get(), name.c_str(), 0) >= 0;
}

std::vector<std::string> ZipReader::names() const {
    std::vector<std::string> out;
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(m_archive.get(), static_cast<zip_uint64_t>(i), 0))
            out.emplace_back(name);
    return out;
}

ImportResult<void> ZipReader::check_declared_sizes(std::uint64_t max_inflated) const {
    // The readers size their buffers from the sizes in the directory, so those are the sizes
    // to check, and libzip, which inflates the entries, must see the same entries.
    auto directory = read_zip_directory(m_bytes);
    if (!directory)
        return std::unexpected(directory.error());
    if (names().size() != directory->size())
        return import_failure(ImportErrorKind::Spreadsheet,
                              "the zip library reads another directory");
    std::uint64_t total = 0;
    for (const auto& entry : *directory) {
        if (!has(entry.name))
            return import_failure(ImportErrorKind::Spreadsheet,
                                  "the zip library reads another directory");
        total += entry.inflated_size;
    }
    // Small on disk, too large inflated: the file is within the size limit, so this is no
    // `TooLarge`.
    if (total > max_inflated)
        return import_failure(ImportErrorKind::Spreadsheet, "the archive inflates too far");
    return {};
}

std::optional<std::uint64_t> ZipReader::declared_size(const std::string& name) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(m_archive.get(), name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    return st.size;
}

ImportResult<std::string> ZipReader::read(const std::string& name, std::uint64_t max_bytes) const {
    // An entry that declares more than the limit is refused before anything is inflated.
    if (const auto declared = declared_size(name); declared && *declared > max_bytes)
        return import_failure(ImportErrorKind::Spreadsheet, name + " inflates too far");
    bool cut = false;
    auto part = read_start(name, max_bytes, cut);
    if (part && cut)
        return import_failure(ImportErrorKind::Spreadsheet, name + " inflates too far");
    return part;
}

ImportResult<std::string> ZipReader::read_start(const std::string& name, std::uint64_t max_bytes,
                                                bool& cut) const {
    cut = false;
    const auto declared = declared_size(name);
    zip_file_t* file = zip_fopen(m_archive.get(), name.c_str(), 0);
    if (!file)
        return import_failure(ImportErrorKind::Spreadsheet, "missing part " + name);
    struct FileCloser {
        zip_file_t* file;
        ~FileCloser() { zip_fclose(file); }
    } closer{file};
    // The limits were checked against the sizes the directory declares, so an entry is never
    // inflated past its own: libzip hands out whatever its stream holds.
    const bool declared_within = declared && *declared <= max_bytes;
    const std::uint64_t limit = declared_within ? *declared : max_bytes;
    std::string out;
    // Room for all that is read, so a part of many megabytes is never moved (which would hold
    // it twice over while it is copied), and a little more, so that the XML reader can end it
    // with its stops where it lies (xml_reader.hpp).
    constexpr std::size_t kRoomAfter = 4096;
    if (declared)
        out.reserve(static_cast<std::size_t>(std::min(*declared, max_bytes)) + kRoomAfter);
    // Inflated straight into the part's own buffer, at least this much at a time.
    constexpr std::size_t kChunk = 65536;
    zip_int64_t n = 1;
    while (out.size() < limit && n > 0) {
        const std::size_t have = out.size();
        const std::size_t spare = out.capacity() - have;
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(
            spare > kRoomAfter + kChunk ? spare - kRoomAfter : kChunk, limit - have));
        out.resize_and_overwrite(have + room, [&](char* data, std::size_t) {
            n = zip_fread(file, data + have, room);
            return have + static_cast<std::size_t>(std::max<zip_int64_t>(n, 0));
        });
    }
    if (n < 0)
        return import_failure(ImportErrorKind::Spreadsheet, "damaged part " + name);
    // Whether anything lies past the limit: one byte tells.
    char probe = 0;
    const zip_int64_t more = n > 0 ? zip_fread(file, &probe, 1) : 0;
    if (more < 0)
        return import_failure(ImportErrorKind::Spreadsheet, "damaged part " + name);
    if (more > 0) {
        if (declared_within)
            return import_failure(ImportErrorKind::Spreadsheet,
                                  name + " inflates past the size it declares");
        cut = true;
    }
    return out;
}

ImportResult<std::string> ZipReader::read_counted(const std::string& name,
                                                  std::uint64_t& budget) const {
    auto part = read(name, budget);
    if (part)
        budget -= part->size();
    return part;
}

ImportResult<void> check_zip_inflated_size(std::string_view bytes) {
    auto archive = ZipReader::open(bytes);
    if (!archive)
        return std::unexpected(archive.error());
    // The readers size their buffers from the sizes the archive declares, so the declared
    // sizes are what bounds their memory.
    return archive->check_declared_sizes(kMaxInflatedBytes);
}

} // namespace norva
