/*
 * Builds a zip archive in memory with libzip: entries are added to an archive backed by a buffer,
 * closing the archive writes them into it, and the buffer is then read back as a string.
 */
#include "support/zip_archive.hpp"

#include <zip.h>

#include <cstdio>

namespace norva::test {

std::string zip_archive(std::span<const ZipEntry> entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive gives up its own reference to the buffer; this extra one keeps it
    // readable until `zip_source_free` below.
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : entries) {
        // The content is not copied and is read only at `zip_close`, so the views must stay valid
        // until then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        auto index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        // A fixed time, so the same entries always make the same bytes.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1704067200, 0);
    }
    zip_close(archive);
    zip_source_open(out);
    // Seeking to the end makes the position equal to the archive's size.
    zip_source_seek(out, 0, SEEK_END);
    auto size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&error);
    return bytes;
}

} // namespace norva::test
