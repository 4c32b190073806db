#include "workbook/ods_repeats.hpp"

#include "base/text.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/zip_reader.hpp"

#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include <exception>

namespace norva {
namespace {

constexpr std::string_view kTableNamespace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";

/// Thrown out of the parser at the first count past a limit.
struct PastLimit {};

bool in_table_namespace(orcus::xmlns_id_t ns) {
    return ns != orcus::XMLNS_UNKNOWN_ID && ns != nullptr &&
           std::string_view(ns) == kTableNamespace;
}

class RepeatCounter : public orcus::sax_ns_handler {
  public:
    // orcus reports an element's attributes before the element itself.
    void attribute(std::string_view, std::string_view) {}
    void attribute(const orcus::sax_ns_parser_attribute& attr) {
        if (!in_table_namespace(attr.ns))
            return;
        if (attr.name == "number-columns-repeated")
            m_columns_repeated = count(attr.value);
        else if (attr.name == "number-rows-repeated")
            m_rows_repeated = count(attr.value);
    }

    void start_element(const orcus::sax_ns_parser_element& element) {
        const std::uint64_t columns = m_columns_repeated;
        const std::uint64_t rows = m_rows_repeated;
        m_columns_repeated = 1;
        m_rows_repeated = 1;
        if (!in_table_namespace(element.ns))
            return;
        if (element.name == "table") {
            m_rows = 0;
            m_declared_columns = 0;
        } else if (element.name == "table-row") {
            m_columns = 0;
            add(m_rows, rows, kOdsMaxRows);
        } else if (element.name == "table-cell" || element.name == "covered-table-cell") {
            add(m_columns, columns, kOdsMaxColumns);
        } else if (element.name == "table-column") {
            add(m_declared_columns, columns, kOdsMaxColumns);
        }
    }

  private:
    /// A repeat count; one that is no number counts one, as the ODS reader reads it.
    static std::uint64_t count(std::string_view value) {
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

    std::uint64_t m_columns_repeated = 1;
    std::uint64_t m_rows_repeated = 1;
    std::uint64_t m_rows = 0;
    std::uint64_t m_columns = 0;
    std::uint64_t m_declared_columns = 0;
};

} // namespace

ImportResult<void> check_ods_repeats(std::string_view archive) {
    auto zip = ZipReader::open(archive);
    if (!zip)
        return std::unexpected(zip.error());
    auto content = zip->read("content.xml", kMaxInflatedBytes);
    if (!content)
        return std::unexpected(content.error());
    try {
        orcus::xmlns_repository repository;
        orcus::xmlns_context context = repository.create_context();
        RepeatCounter counter;
        orcus::sax_ns_parser<RepeatCounter> parser(content->data(), content->size(), context,
                                                   counter);
        parser.parse();
    } catch (const PastLimit&) {
        return import_failure(ImportErrorKind::Spreadsheet, "a repeat count past the sheet");
    } catch (const std::exception& e) {
        return import_failure(ImportErrorKind::Spreadsheet, e.what());
    }
    return {};
}

} // namespace norva
