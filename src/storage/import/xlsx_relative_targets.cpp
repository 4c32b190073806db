/*
 * Turns absolute relationship targets inside a workbook archive into relative ones and builds a
 * new archive in memory when at least one target changed. The entry point reads every ".rels" part
 * first and edits each in place; if none changed it returns an empty optional before the other
 * parts are inflated. Otherwise it reads the rest and packs all parts into uncompressed entries of
 * a new archive. A failure to open, read or write ends the whole run with an import error, so a
 * partial copy is not returned.
 */
#include "storage/import/xlsx_relative_targets.hpp"

#include "storage/import/workbook_readers.hpp"
#include "storage/import/zip_reader.hpp"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace norva {
namespace {

/// The folder a relationships part speaks for: "xl/_rels/workbook.xml.rels" is the
/// relationships of "xl/workbook.xml", so its targets are relative to "xl/".
std::string source_folder_of(const std::string& rels_name) {
    // The last "_rels/" counts, and its trailing slash stays out of the result: "_rels/.rels"
    // gives the empty root folder. A name without that folder is treated as root too.
    const auto rels_dir = rels_name.rfind("_rels/");
    return rels_dir == std::string::npos ? std::string() : rels_name.substr(0, rels_dir);
}

/// The relationships part with its absolute targets made relative; false when it had none.
bool rewrite_targets(const std::string& rels_name, std::string& xml) {
    const std::string folder = source_folder_of(rels_name);
    std::string out;
    bool changed = false;
    std::size_t copied = 0;
    std::size_t at = 0;
    // The space after the name keeps the enclosing "<Relationships" element from matching.
    while ((at = xml.find("<Relationship ", at)) != std::string::npos) {
        const auto end = xml.find('>', at);
        // An unclosed tag ends the scan, but rewrites made before it are kept, as the tail is
        // appended below.
        if (end == std::string::npos)
            break;
        const std::string_view tag = std::string_view(xml).substr(at, end - at);
        for (const char quote : {'"', '\''}) {
            const std::string key = std::string("Target=") + quote + "/";
            const auto key_at = tag.find(key);
            if (key_at == std::string_view::npos)
                continue;
            // The key is nine characters long including the slash, so adding 8 lands on the slash
            // itself, which relative_relationship_target needs to recognise an absolute target.
            const auto value_at = key_at + 8;
            const auto value_end = tag.find(quote, value_at);
            if (value_end == std::string_view::npos)
                continue;
            // Copies the untouched text since the last rewrite up to the value. `copied` then
            // points at the closing quote, so everything outside the values survives byte for
            // byte.
            out.append(xml, copied, at + value_at - copied);
            out += relative_relationship_target(folder, tag.substr(value_at, value_end - value_at));
            copied = at + value_end;
            changed = true;
            break;
        }
        at = end;
    }
    if (!changed)
        return false;
    out.append(xml, copied);
    xml = std::move(out);
    return true;
}

// Releases only the reference held by the unique_ptr; the archive drops its own.
struct SourceCloser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

ImportResult<std::string> stored_archive(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceCloser> out(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!out)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    // An opened archive takes over one reference and drops it on close or discard. The extra one
    // keeps the buffer alive so the finished bytes can be read after zip_close.
    zip_source_keep(out.get());
    // ZIP_TRUNCATE starts a new archive, so the empty buffer is not parsed as a zip file.
    zip_t* archive = zip_open_from_source(out.get(), ZIP_TRUNCATE, nullptr);
    if (!archive)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    for (const auto& [name, content] : parts) {
        // The final 0 means libzip neither copies nor frees the content, so `parts` must stay
        // unchanged until zip_close has read it.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) : -1;
        // A successful add hands the source to the archive; after a failed one it is still ours to
        // free.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return import_failure(ImportErrorKind::Spreadsheet, "cannot copy part " + name);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The entries are written out only here. A failed close leaves the archive open, so it has to
    // be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    }
    if (zip_source_open(out.get()) != 0)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    zip_source_seek(out.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(out.get());
    zip_source_seek(out.get(), 0, SEEK_SET);
    // A failed tell gives -1: the string is then empty, `read` is 0, and the mismatch below
    // reports the failure.
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const zip_int64_t read =
        size > 0 ? zip_source_read(out.get(), bytes.data(), static_cast<zip_uint64_t>(size)) : 0;
    zip_source_close(out.get());
    if (read != size)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    return bytes;
}

} // namespace

// `source_folder` has to be empty or end in a slash. From "xl/worksheets/", the target
// "/xl/drawings/drawing1.xml" shares "xl/", climbs one folder and becomes
// "../drawings/drawing1.xml".
std::string relative_relationship_target(std::string_view source_folder, std::string_view target) {
    if (!target.starts_with('/'))
        return std::string(target);
    target.remove_prefix(1);
    // Drop the folders both paths share, then climb out of what is left of the source's.
    std::size_t shared = 0;
    for (std::size_t i = 0; i < source_folder.size() && i < target.size(); ++i) {
        if (source_folder[i] != target[i])
            break;
        // Only whole folders count as shared: "xl/work/" and "xl/worksheets/" agree on seven
        // characters but share just "xl/".
        if (source_folder[i] == '/')
            shared = i + 1;
    }
    std::string relative;
    for (std::size_t i = shared; i < source_folder.size(); ++i)
        if (source_folder[i] == '/')
            relative += "../";
    relative += target.substr(shared);
    return relative;
}

ImportResult<std::optional<std::string>> xlsx_with_relative_targets(std::string_view workbook_bytes) {
    auto archive = ZipReader::open(workbook_bytes);
    if (!archive)
        return std::unexpected(archive.error());
    // The lambda captures this by reference, so both passes hand the same variable to each read.
    std::uint64_t budget = kMaxInflatedBytes;
    auto read_part = [&](const std::string& name) { return archive->read_counted(name, budget); };
    // The relationships parts are small: they are read first, and the rest (the sheets) only
    // when one of them needs rewriting.
    const std::vector<std::string> names = archive->names();
    // Slots match `names` by index, so the copy keeps the archive's order although the parts are
    // read in two passes.
    std::vector<std::pair<std::string, std::string>> parts(names.size());
    bool rewritten = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].ends_with(".rels"))
            continue;
        auto content = read_part(names[i]);
        if (!content)
            return std::unexpected(content.error());
        if (rewrite_targets(names[i], *content))
            rewritten = true;
        parts[i] = {names[i], std::move(*content)};
    }
    if (!rewritten)
        return std::optional<std::string>();
    // The same suffix test, reversed, fills exactly the slots the first pass left empty.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].ends_with(".rels"))
            continue;
        auto content = read_part(names[i]);
        if (!content)
            return std::unexpected(content.error());
        parts[i] = {names[i], std::move(*content)};
    }
    auto copy = stored_archive(parts);
    if (!copy)
        return std::unexpected(copy.error());
    return std::optional<std::string>(std::move(*copy));
}

} // namespace norva
