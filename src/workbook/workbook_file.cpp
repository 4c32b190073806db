#include "workbook/workbook_file.hpp"

#include "import/file_bytes.hpp"
#include "workbook/compound_file.hpp"
#include "workbook/ods_repeats.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/zip_reader.hpp"

#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>

namespace norva {
namespace {

constexpr std::string_view kCompoundFileMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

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
    if (bytes.starts_with(kCompoundFileMagic))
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

/// Most bytes of an OpenDocument manifest read: it lists a few dozen parts.
constexpr std::uint64_t kMaxManifestBytes = 1024 * 1024;

/// Whether an xlsx or xlsb file opens only with its password: encrypted, it is a compound file
/// holding the encrypted package. (An encrypted xls file says so in its own records.)
bool is_encrypted_package(std::string_view bytes, WorkbookFormat format) {
    return format != WorkbookFormat::Xls && bytes.starts_with(kCompoundFileMagic) &&
           compound_file_stream(bytes, u"EncryptionInfo").has_value();
}

/// Whether an OpenDocument file (its archive checked already) is encrypted: its manifest says
/// how each part was.
bool is_encrypted_ods(std::string_view bytes) {
    auto archive = ZipReader::open(bytes);
    if (!archive || !archive->has("META-INF/manifest.xml"))
        return false;
    auto manifest = archive->read("META-INF/manifest.xml", kMaxManifestBytes);
    return manifest && manifest->find("encryption-data") != std::string::npos;
}

} // namespace

namespace {

ImportResult<ImportTable> read_known_workbook(const std::filesystem::path& path,
                                              WorkbookFormat format) {
    auto bytes = read_bytes(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    if (is_encrypted_package(*bytes, format))
        return workbook_fault(WorkbookFault::PasswordProtected, "the workbook is encrypted");
    if (format == WorkbookFormat::Detect) {
        auto detected = detect_workbook(*bytes);
        if (!detected)
            return std::unexpected(detected.error());
        format = *detected;
    }
    switch (format) {
    case WorkbookFormat::Xls:
        return read_xls_bytes(*bytes);
    case WorkbookFormat::Xlsb:
        return read_xlsb_workbook(*bytes);
    case WorkbookFormat::Ods:
        if (auto sized = check_zip_inflated_size(*bytes); !sized)
            return std::unexpected(sized.error());
        if (is_encrypted_ods(*bytes))
            return workbook_fault(WorkbookFault::PasswordProtected, "the workbook is encrypted");
        if (auto repeats = check_ods_repeats(*bytes); !repeats)
            return std::unexpected(repeats.error());
        return read_ods_workbook(*bytes);
    case WorkbookFormat::Xlsx:
    case WorkbookFormat::Detect:
        break;
    }
    return read_xlsx_workbook(*bytes);
}

} // namespace

ImportResult<ImportTable> read_workbook_file(const std::filesystem::path& path,
                                             WorkbookFormat format) {
    // The readers hold what they read under limits well inside the child's memory; should an
    // allocation fail all the same (a limit set lower, a file that finds a way past them), the
    // file is refused instead of the reading process ending in an abort.
    try {
        return read_known_workbook(path, format);
    } catch (const std::bad_alloc&) {
        return import_failure(ImportErrorKind::Spreadsheet, "the reader ran out of memory");
    } catch (const std::length_error&) {
        return import_failure(ImportErrorKind::Spreadsheet, "the reader ran out of memory");
    }
}

} // namespace norva
