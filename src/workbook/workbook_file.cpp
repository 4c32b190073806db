#include "workbook/workbook_file.hpp"

#include "import/file_bytes.hpp"
#include "workbook/ods_repeats.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/zip_reader.hpp"

#include <fstream>
#include <system_error>

namespace norva {
namespace {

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
ImportResult<WorkbookFormat> detect_workbook(std::string_view bytes) {
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return WorkbookFormat::Xls;
    if (auto archive = ZipReader::open(bytes)) {
        if (archive->has("xl/workbook.xml"))
            return WorkbookFormat::Xlsx;
        if (archive->has("xl/workbook.bin"))
            return WorkbookFormat::Xlsb;
        if (archive->has("content.xml"))
            return WorkbookFormat::Ods;
    }
    return import_failure(ImportErrorKind::Spreadsheet, "Cannot detect file format");
}

} // namespace

ImportResult<ImportTable> read_workbook_file(const std::filesystem::path& path,
                                             WorkbookFormat format) {
    auto bytes = read_bytes(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    if (format == WorkbookFormat::Detect) {
        auto detected = detect_workbook(*bytes);
        if (!detected)
            return std::unexpected(detected.error());
        format = *detected;
    }
    switch (format) {
    case WorkbookFormat::Xls:
        return read_xls_workbook(path);
    case WorkbookFormat::Xlsb:
        return read_xlsb_workbook(*bytes);
    case WorkbookFormat::Ods:
        if (auto sized = check_zip_inflated_size(*bytes); !sized)
            return std::unexpected(sized.error());
        if (auto repeats = check_ods_repeats(*bytes); !repeats)
            return std::unexpected(repeats.error());
        return read_ods_workbook(*bytes);
    case WorkbookFormat::Xlsx:
    case WorkbookFormat::Detect:
        break;
    }
    return read_xlsx_workbook(*bytes);
}

} // namespace norva
