// libFuzzer target: one XML part of a workbook, placed in an otherwise valid archive, so the
// mutations reach the part's reader instead of breaking the compression around it.
// NORVA_FUZZ_PART picks the part: 0 the xlsx sheet, 1 the xlsx shared strings, 2 the ods
// content.xml. The archive is read as the reading child reads it.
#include "workbook_file_input.hpp"

#include "support/zip_archive.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
constexpr std::string_view kPackageRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
constexpr std::string_view kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
constexpr std::string_view kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";
// The fixed parts the fuzzed one is read with: a sheet that shows the first shared strings,
// and strings for a fuzzed sheet to point at.
constexpr std::string_view kSheet =
    R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
    R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>3</v></c></row>)"
    R"(</sheetData></worksheet>)";
constexpr std::string_view kSharedStrings =
    R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<si><t>Name</t></si><si><t>Address</t></si><si><t>web</t></si><si><t>10.0.0.1</t></si>)"
    R"(</sst>)";

std::string xlsx_with(std::string_view sheet, std::string_view shared_strings) {
    const std::vector<norva::test::ZipEntry> entries{
        {"[Content_Types].xml", kContentTypes},   {"_rels/.rels", kPackageRels},
        {"xl/workbook.xml", kWorkbook},           {"xl/_rels/workbook.xml.rels", kWorkbookRels},
        {"xl/sharedStrings.xml", shared_strings}, {"xl/worksheets/sheet1.xml", sheet}};
    return norva::test::zip_archive(entries);
}

std::string ods_with(std::string_view content) {
    const std::vector<norva::test::ZipEntry> entries{
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}};
    return norva::test::zip_archive(entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view part(reinterpret_cast<const char*>(data), size);
    using norva::WorkbookFormat;
    if constexpr (NORVA_FUZZ_PART == 0)
        norva::fuzz::check_shape(
            norva::fuzz::read_as_child(xlsx_with(part, kSharedStrings), WorkbookFormat::Xlsx));
    else if constexpr (NORVA_FUZZ_PART == 1)
        norva::fuzz::check_shape(
            norva::fuzz::read_as_child(xlsx_with(kSheet, part), WorkbookFormat::Xlsx));
    else
        norva::fuzz::check_shape(norva::fuzz::read_as_child(ods_with(part), WorkbookFormat::Ods));
    return 0;
}
