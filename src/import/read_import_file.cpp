#include "import/read_import_file.hpp"

#include "base/text.hpp"
#include "import/file_bytes.hpp"
#include "import/workbook_readers.hpp"
#include "import/zip_reader.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace norva {
namespace {

enum class Workbook { Xls, Xlsx, Xlsb, Ods };

ImportResult<std::string> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot open " + path.string());
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    std::string bytes;
    if (!read_capped(in, ec ? kImportMaxFileBytes : size, bytes))
        return import_failure(ImportErrorKind::Spreadsheet, "cannot read " + path.string());
    if (bytes.size() > kImportMaxFileBytes)
        return import_failure(ImportErrorKind::TooLarge);
    return bytes;
}

/// The workbook format by content, for an extension not written in lower case.
ImportResult<Workbook> detect_workbook(std::string_view bytes) {
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Workbook::Xls;
    if (auto archive = ZipReader::open(bytes)) {
        if (archive->has("xl/workbook.xml"))
            return Workbook::Xlsx;
        if (archive->has("xl/workbook.bin"))
            return Workbook::Xlsb;
        if (archive->has("content.xml"))
            return Workbook::Ods;
    }
    return import_failure(ImportErrorKind::Spreadsheet, "Cannot detect file format");
}

ImportResult<ImportTable> read_workbook(const std::filesystem::path& path,
                                        const std::string& extension, bool lower_case) {
    auto bytes = read_bytes(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    Workbook kind = Workbook::Xlsx;
    if (!lower_case) {
        auto detected = detect_workbook(*bytes);
        if (!detected)
            return std::unexpected(detected.error());
        kind = *detected;
    } else if (extension == "xls") {
        kind = Workbook::Xls;
    } else if (extension == "xlsb") {
        kind = Workbook::Xlsb;
    } else if (extension == "ods") {
        kind = Workbook::Ods;
    }
    switch (kind) {
    case Workbook::Xls:
        return read_xls_workbook(path);
    case Workbook::Xlsx:
        return read_xlsx_workbook(*bytes);
    case Workbook::Xlsb:
        return read_xlsb_workbook(*bytes);
    case Workbook::Ods:
        return read_ods_workbook(*bytes);
    }
    return import_failure(ImportErrorKind::UnsupportedFormat);
}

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

std::string import_file_extension(const std::filesystem::path& path) {
    return text::ascii_lower(raw_extension(path));
}

ImportResult<ImportTable> read_import_file(const std::filesystem::path& path) {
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
    if (extension == "xlsx" || extension == "xlsb" || extension == "xls" || extension == "ods")
        return read_workbook(path, extension, raw == extension);
    return import_failure(ImportErrorKind::UnsupportedFormat);
}

} // namespace norva
