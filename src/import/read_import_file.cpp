#include "import/read_import_file.hpp"

#include "base/text.hpp"
#include "import/workbook_child.hpp"

#include <system_error>

namespace norva {
namespace {

/// The extension of the path's last component as it is written, or "" when it has none (no
/// dot, only a leading dot, "..", or not UTF-8).
std::string raw_extension(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    if (name == "..")
        return {};
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string extension = name.substr(dot + 1);
    if (!text::is_valid_utf8(extension))
        return {};
    return extension;
}

} // namespace

ImportResult<ImportTable> read_import_file(const std::filesystem::path& path,
                                           platform::ProcessStop* stop) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return import_failure(ImportErrorKind::Read, ec.message());
    if (size > kImportMaxFileBytes)
        return import_failure(ImportErrorKind::TooLarge);
    std::string raw = raw_extension(path);
    std::string extension = text::ascii_lower(raw);
    if (extension == "csv")
        return read_delimited_file(path, ',');
    if (extension == "tsv")
        return read_delimited_file(path, '\t');
    // A workbook is read in a child process; the extension in lower case names its format.
    if (auto format = workbook_format_of_extension(extension))
        return read_workbook_in_child(path, raw == extension ? *format : WorkbookFormat::Detect,
                                      import_reader_program(), import_reader_limits(), stop);
    return import_failure(ImportErrorKind::UnsupportedFormat);
}

} // namespace norva
