#include "import/xlsx_relative_targets.hpp"

#include "import/workbook_readers.hpp"
#include "import/zip_reader.hpp"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace norva {
namespace {

/// The folder a relationships part speaks for: "xl/_rels/workbook.xml.rels" is the
/// relationships of "xl/workbook.xml", so its targets are relative to "xl/".
std::string source_folder_of(const std::string& rels_name) {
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
    while ((at = xml.find("<Relationship ", at)) != std::string::npos) {
        const auto end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string_view tag = std::string_view(xml).substr(at, end - at);
        for (const char quote : {'"', '\''}) {
            const std::string key = std::string("Target=") + quote + "/";
            const auto key_at = tag.find(key);
            if (key_at == std::string_view::npos)
                continue;
            const auto value_at = key_at + 8;
            const auto value_end = tag.find(quote, value_at);
            if (value_end == std::string_view::npos)
                continue;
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

struct SourceCloser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

/// A copy of the archive with the named parts replaced. libzip copies every other entry as it
/// is stored, still compressed, so a sheet of many megabytes is neither inflated nor packed
/// again.
ImportResult<std::string>
with_replaced_parts(std::string_view bytes,
                    const std::vector<std::pair<std::string, std::string>>& replacements) {
    // libzip may write the new archive over the old one in place (it keeps the unchanged
    // start), so it works on a copy of the bytes that it owns and frees.
    void* data = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!data)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    std::memcpy(data, bytes.data(), bytes.size());
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceCloser> io(
        zip_source_buffer_create(data, bytes.size(), 1, &error));
    zip_error_fini(&error);
    if (!io) {
        std::free(data);
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    }
    zip_t* archive = zip_open_from_source(io.get(), 0, nullptr);
    if (!archive)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    // The open archive owns the source now and writes its new form into it on closing; a
    // reference of our own keeps it for reading back.
    zip_source_keep(io.get());
    for (const auto& [name, content] : replacements) {
        const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
        zip_source_t* source =
            index >= 0 ? zip_source_buffer(archive, content.data(), content.size(), 0) : nullptr;
        if (!source ||
            zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return import_failure(ImportErrorKind::Spreadsheet, "cannot copy part " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    }
    if (zip_source_open(io.get()) != 0)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    zip_source_seek(io.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(io.get());
    zip_source_seek(io.get(), 0, SEEK_SET);
    std::string copy(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const zip_int64_t read =
        size > 0 ? zip_source_read(io.get(), copy.data(), static_cast<zip_uint64_t>(size)) : 0;
    zip_source_close(io.get());
    if (read != size)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot copy the archive");
    return copy;
}

} // namespace

std::string relative_relationship_target(std::string_view source_folder, std::string_view target) {
    if (!target.starts_with('/'))
        return std::string(target);
    target.remove_prefix(1);
    // Drop the folders both paths share, then climb out of what is left of the source's.
    std::size_t shared = 0;
    for (std::size_t i = 0; i < source_folder.size() && i < target.size(); ++i) {
        if (source_folder[i] != target[i])
            break;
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

ImportResult<std::optional<std::string>>
xlsx_with_relative_targets(std::string_view workbook_bytes) {
    auto archive = ZipReader::open(workbook_bytes);
    if (!archive)
        return std::unexpected(archive.error());
    std::uint64_t budget = kMaxInflatedBytes;
    auto read_part = [&](const std::string& name) { return archive->read_counted(name, budget); };
    // Only the relationships parts are read, and only those that name an absolute target
    // are replaced.
    std::vector<std::pair<std::string, std::string>> replacements;
    for (const std::string& name : archive->names()) {
        if (!name.ends_with(".rels"))
            continue;
        auto content = read_part(name);
        if (!content)
            return std::unexpected(content.error());
        if (rewrite_targets(name, *content))
            replacements.emplace_back(name, std::move(*content));
    }
    if (replacements.empty())
        return std::optional<std::string>();
    auto copy = with_replaced_parts(workbook_bytes, replacements);
    if (!copy)
        return std::unexpected(copy.error());
    return std::optional<std::string>(std::move(*copy));
}

} // namespace norva
