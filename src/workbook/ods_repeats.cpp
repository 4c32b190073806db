#include "workbook/ods_repeats.hpp"

#include "base/text.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/xml_reader.hpp"
#include "workbook/zip_reader.hpp"

namespace norva {
namespace {

constexpr std::string_view kTableNamespace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";

/// Thrown out of the parser at the first count past a limit.
struct PastLimit {};

class RepeatCounter : public XmlHandler {
  public:
    void start_element(std::string_view ns, std::string_view name,
                       const XmlAttributes& attributes) override {
        if (ns != kTableNamespace)
            return;
        const std::uint64_t columns = count(attributes, "number-columns-repeated");
        if (name == "table") {
            m_rows = 0;
            m_declared_columns = 0;
        } else if (name == "table-row") {
            m_columns = 0;
            add(m_rows, count(attributes, "number-rows-repeated"), kOdsMaxRows);
        } else if (name == "table-cell" || name == "covered-table-cell") {
            add(m_columns, columns, kOdsMaxColumns);
        } else if (name == "table-column") {
            add(m_declared_columns, columns, kOdsMaxColumns);
        }
    }
    void end_element(std::string_view, std::string_view) override {}
    void characters(std::string_view) override {}

  private:
    /// A repeat count; one that is no number counts one, as the ODS reader reads it.
    static std::uint64_t count(const XmlAttributes& attributes, std::string_view name) {
        if (!attributes.has(kTableNamespace, name))
            return 1;
        const std::string_view value = attributes.get(kTableNamespace, name);
        long long n = 0;
        if (!text::parse_int64(value, n))
            return value.find_first_not_of("0123456789") == std::string_view::npos ? UINT64_MAX : 1;
        return n < 1 ? 1 : static_cast<std::uint64_t>(n);
    }
    static void add(std::uint64_t& total, std::uint64_t repeat, std::uint64_t limit) {
        if (repeat > limit || total > limit - repeat)
            throw PastLimit{};
        total += repeat;
    }

    std::uint64_t m_rows = 0;
    std::uint64_t m_columns = 0;
    std::uint64_t m_declared_columns = 0;
};

} // namespace

ImportResult<void> check_ods_repeats(std::string_view archive) {
    auto zip = ZipReader::open(archive);
    if (!zip)
        return std::unexpected(zip.error());
    // As far as the reader reads it; a part cut short is the reader's to refuse.
    bool cut = false;
    auto content = zip->read_start("content.xml", kMaxSheetPartBytes, cut);
    if (!content)
        return std::unexpected(content.error());
    RepeatCounter counter;
    try {
        // A part that is no well-formed XML (or cut short) is the reader's to refuse: its
        // own parse stops at the same place, and its refusal names the row.
        auto parsed = parse_xml_in_place(*content, counter);
        if (!parsed && (cut || parsed.error().fault != WorkbookFault::None))
            return {};
        return parsed;
    } catch (const PastLimit&) {
        return import_failure(ImportErrorKind::Spreadsheet, "a repeat count past the sheet");
    }
}

} // namespace norva
