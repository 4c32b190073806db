/*
 * Translates between workbook formats and their lower-case names through one table, so both
 * directions agree.
 */
#include "import/workbook_format.hpp"

#include <array>
#include <utility>

namespace norva {
namespace {

constexpr std::array<std::pair<WorkbookFormat, std::string_view>, 5> kFormatNames{{
    {WorkbookFormat::Xls, "xls"},
    {WorkbookFormat::Xlsx, "xlsx"},
    {WorkbookFormat::Xlsb, "xlsb"},
    {WorkbookFormat::Ods, "ods"},
    {WorkbookFormat::Detect, "detect"},
}};

} // namespace

std::string_view workbook_format_name(WorkbookFormat format) {
    for (auto [f, name] : kFormatNames)
        if (f == format)
            return name;
    return "detect";
}

std::optional<WorkbookFormat> parse_workbook_format(std::string_view name) {
    // The comparison is exact: "XLSX" finds nothing.
    for (auto [f, n] : kFormatNames)
        if (n == name)
            return f;
    return std::nullopt;
}

std::optional<WorkbookFormat> workbook_format_of_extension(std::string_view extension) {
    // The table has no "xlsm" entry, so it is handled before the lookup.
    if (extension == "xlsm")
        return WorkbookFormat::Xlsx;
    auto format = parse_workbook_format(extension);
    // "detect" is a word for the command line, not an extension, so a file named "book.detect"
    // gets no format.
    if (format == WorkbookFormat::Detect)
        return std::nullopt;
    return format;
}

} // namespace norva
