/*
 * Reads xlsx and OpenDocument workbooks through orcus, which parses the file and calls back into
 * the interfaces implemented here. The factory hands orcus one string table and a sheet object per
 * sheet, but only the first sheet passes its cells on to the shared cell store. `read_with` runs
 * the steps in order: size check, xlsx preparation, the orcus read, xlsx inline strings, then
 * building the table from the store. Passing a limit in a callback throws `StopReading`, which
 * ends the read early and leaves the store to report the cause.
 */
#include "base/text.hpp"
#include "import/sheet_cells.hpp"
#include "import/workbook_readers.hpp"
#include "import/xlsx_inline_strings.hpp"
#include "import/xlsx_relative_targets.hpp"
#include "import/xml_attribute.hpp"
#include "import/zip_reader.hpp"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/string_pool.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace norva {
namespace {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

/// Thrown out of orcus's callbacks to end a read that passed a limit.
struct StopReading {};

/// The workbook's string table, as the sheets refer to it by index.
class SharedStrings final : public iface::import_shared_strings {
  public:
    // The index is the order of arrival, and equal strings are not merged: cells refer to a string
    // by its index, so skipping a duplicate would shift all later ones.
    std::size_t append(std::string_view s) override {
        m_strings.emplace_back(s);
        return m_strings.size() - 1;
    }
    std::size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t) override {}
    // Text in several formatted runs arrives piece by piece; the formatting is ignored and the
    // pieces are joined until the commit, so "Ser" and "ver" become the one entry "Server".
    void append_segment(std::string_view s) override { m_segments.append(s); }
    std::size_t commit_segments() override {
        std::size_t index = append(m_segments);
        // Without this the next formatted string would begin with this one's text.
        m_segments.clear();
        return index;
    }

    std::string text(std::size_t index) const {
        // An index past the table reads as empty text instead of failing the import.
        return index < m_strings.size() ? m_strings[index] : std::string();
    }

  private:
    std::vector<std::string> m_strings;
    std::string m_segments;
};

/// Takes the cells of one sheet; `cells` is null for the sheets after the first.
class Sheet final : public iface::import_sheet, private iface::import_formula {
  public:
    Sheet(const SharedStrings& strings, SheetCells* cells) : m_strings(strings), m_cells(cells) {}

    // The sheet is its own formula receiver, so it holds the state of one formula at a time:
    // position first, then the result, then the commit.
    iface::import_formula* get_formula() override { return this; }

    void set_auto(row_t row, col_t col, std::string_view s) override {
        put(row, col, std::string(s));
    }
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t id) override {
        put(row, col, m_strings.text(id));
    }
    void set_value(row_t row, col_t col, double value) override {
        put(row, col, number_cell_text(value));
    }
    void set_bool(row_t row, col_t col, bool value) override {
        put(row, col, value ? "true" : "false");
    }
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        put(row, col, iso_date_time_text(year, month, day, hour, minute, second));
    }
    void set_format(row_t, col_t, std::size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, std::size_t) override {}
    void fill_down_cells(row_t, col_t, row_t) override {}
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

  private:
    // A formula cell shows its stored result.
    void set_position(row_t row, col_t col) override {
        m_formula_row = row;
        m_formula_col = col;
        // A formula that reports no result is then committed as empty text, not with the result of
        // the one before.
        m_formula_text.clear();
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override { m_formula_text = value; }
    void set_result_value(double value) override { m_formula_text = number_cell_text(value); }
    void set_result_bool(bool value) override { m_formula_text = value ? "true" : "false"; }
    void set_result_empty() override { m_formula_text.clear(); }
    void commit() override { put(m_formula_row, m_formula_col, std::move(m_formula_text)); }

    void put(row_t row, col_t col, std::string text) {
        // Sheets without a store drop their cells here. A negative position must not reach the
        // casts below, where it would wrap to a huge row or column.
        if (!m_cells || row < 0 || col < 0)
            return;
        // A refusal by the store means a limit was passed; throwing is how the callback gets out
        // of orcus's parser, and `read_with` catches it.
        if (!m_cells->add(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col),
                          std::move(text)))
            throw StopReading{};
    }

    const SharedStrings& m_strings;
    SheetCells* m_cells;
    row_t m_formula_row = 0;
    col_t m_formula_col = 0;
    std::string m_formula_text;
};

/// Workbook-wide settings orcus reports; the import keeps serial dates as they are stored.
class GlobalSettings final : public iface::import_global_settings {
  public:
    void set_origin_date(int, int, int) override {}
    void set_default_formula_grammar(orcus::spreadsheet::formula_grammar_t grammar) override {
        // Kept only to be given back when orcus asks; until one is set the answer is the xlsx
        // grammar.
        m_grammar = grammar;
    }
    orcus::spreadsheet::formula_grammar_t get_default_formula_grammar() const override {
        return m_grammar;
    }
    void set_character_set(orcus::character_set_t) override {}

  private:
    orcus::spreadsheet::formula_grammar_t m_grammar = orcus::spreadsheet::formula_grammar_t::xlsx;
};

/// Resolves A1-style cell and range references ("C5", "$A$1:B10") within one sheet.
class ReferenceResolver final : public iface::import_reference_resolver {
  public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view text) override {
        // The sheet stays 0, since a sheet name in the text is cut off and not looked up. "[.B3]"
        // becomes "B3", column 2 and row 3, and is returned as row 2, column 1, counted from 0.
        orcus::spreadsheet::src_address_t address{0, 0, 0};
        // OpenDocument writes "[.A1]" or "Sheet1.A1"; only the cell part matters here.
        if (text.starts_with('['))
            text.remove_prefix(1);
        if (text.ends_with(']'))
            text.remove_suffix(1);
        // The last dot is taken, so a sheet name with dots of its own is removed whole.
        if (auto dot = text.rfind('.'); dot != std::string_view::npos)
            text.remove_prefix(dot + 1);
        std::size_t i = 0;
        long column = 0;
        long row = 0;
        while (i < text.size() && text[i] == '$')
            ++i;
        // Letters are digits in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28. The cap here and the
        // one on the row keep a long run of letters or digits from overflowing `long`.
        for (; i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); ++i)
            column = std::min(column * 26 +
                                  (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1),
                              100000L);
        while (i < text.size() && text[i] == '$')
            ++i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            row = std::min(row * 10 + (text[i] - '0'), 10000000L);
        // Both parts are required and nothing may follow them: "C", "5", "C0" and "C5x" are all
        // refused.
        if (i != text.size() || column == 0 || row == 0)
            throw std::invalid_argument("not a cell reference");
        address.row = static_cast<row_t>(row - 1);
        address.column = static_cast<col_t>(column - 1);
        return address;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view text) override {
        // Each half is resolved alone, so in "[.A1:.B2]" one half has only the opening bracket and
        // the other only the closing one. Without a colon both ends are the same cell. The ends
        // are not put in order.
        auto colon = text.find(':');
        auto first = resolve_address(text.substr(0, colon));
        auto last =
            colon == std::string_view::npos ? first : resolve_address(text.substr(colon + 1));
        return {first, last};
    }
};

// Owns all that orcus writes into during one read. The sheets refer to the string table and the
// cell store inside this object, so it has to stay in place while they are in use.
class Factory final : public iface::import_factory {
  public:
    iface::import_global_settings* get_global_settings() override { return &m_settings; }
    // The OpenDocument reader needs somewhere to put cell styles, or it fails.
    iface::import_styles* get_styles() override { return &m_style_import; }
    iface::import_reference_resolver*
    get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
        return &m_resolver;
    }
    iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t index,
                                      std::string_view name) override {
        // Later sheets still get an object, so that orcus can deliver their cells, but with no
        // store behind it. Holding sheets by pointer keeps those already handed out valid when the
        // vector grows.
        m_sheets.push_back(std::make_unique<Sheet>(m_strings, index == 0 ? &m_cells : nullptr));
        // Names and sheets grow together; the lookup by name relies on equal indexes.
        m_names.emplace_back(name);
        return m_sheets.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name)
                return m_sheets[i].get();
        return nullptr;
    }
    // With no map set, as for OpenDocument, the index is used as a position directly, and so is an
    // index past the end of the map. An id that no sheet has maps to -1 and yields null.
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override {
        // orcus's xlsx reader hands formulas over by the workbook's `sheetId` less one, not by
        // the sheet's position.
        if (index >= 0 && static_cast<std::size_t>(index) < m_formula_sheets.size())
            index = m_formula_sheets[static_cast<std::size_t>(index)];
        if (index < 0 || static_cast<std::size_t>(index) >= m_sheets.size())
            return nullptr;
        return m_sheets[static_cast<std::size_t>(index)].get();
    }
    void finalize() override {}

    // Must be called before the read starts, as orcus asks for sheets during it.
    void set_formula_sheets(std::vector<orcus::spreadsheet::sheet_t> positions) {
        m_formula_sheets = std::move(positions);
    }
    bool has_sheets() const { return !m_sheets.empty(); }
    SheetCells& cells() { return m_cells; }

  private:
    GlobalSettings m_settings;
    orcus::string_pool m_pool;
    orcus::spreadsheet::styles m_styles;
    // Built from the two members above, which therefore have to be declared first.
    orcus::spreadsheet::import_styles m_style_import{m_styles, m_pool};
    ReferenceResolver m_resolver;
    SharedStrings m_strings;
    SheetCells m_cells;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<std::string> m_names;
    std::vector<orcus::spreadsheet::sheet_t> m_formula_sheets;
};

/// For each `sheetId` less one, the sheet's position in the workbook (-1 where no sheet has
/// that id).
std::vector<orcus::spreadsheet::sheet_t> xlsx_sheet_positions(std::string_view bytes) {
    // An archive or workbook part that cannot be read gives an empty map, not an error; sheets are
    // then looked up by plain index.
    std::vector<orcus::spreadsheet::sheet_t> positions;
    auto archive = ZipReader::open(bytes);
    if (!archive)
        return positions;
    auto workbook = archive->read("xl/workbook.xml", kMaxInflatedBytes);
    if (!workbook)
        return positions;
    std::string_view xml = *workbook;
    orcus::spreadsheet::sheet_t position = 0;
    // The space in the search text keeps the enclosing `<sheets>` element from matching. The
    // position advances in the loop header, so a sheet skipped for its id still counts.
    for (std::size_t at = xml.find("<sheet "); at != std::string_view::npos;
         at = xml.find("<sheet ", at + 1), ++position) {
        std::string_view tag = xml.substr(at, xml.find('>', at) - at);
        long long id = 0;
        // The upper bound also limits how large a vector a single id in the file can demand.
        if (!text::parse_int64(xml_attribute(tag, "sheetId"), id) || id < 1 || id > 65536)
            continue;
        if (positions.size() < static_cast<std::size_t>(id))
            positions.resize(static_cast<std::size_t>(id), -1);
        // Two sheets with the ids 3 and 1, in that order, give {1, -1, 0}: index 2 leads to the
        // first sheet and index 0 to the second.
        positions[static_cast<std::size_t>(id - 1)] = position;
    }
    return positions;
}

template <typename Filter> ImportResult<ImportTable> read_with(std::string_view bytes) {
    // Done first, so that a refused archive is never handed to the steps that unpack it.
    if (auto sized = check_zip_inflated_size(bytes); !sized)
        return std::unexpected(sized.error());
    constexpr bool xlsx = std::is_same_v<Filter, orcus::orcus_xlsx>;
    // orcus finds no cells behind absolute relationship targets: such a workbook is read
    // from a copy with relative ones.
    std::optional<std::string> relinked;
    if constexpr (xlsx) {
        auto copy = xlsx_with_relative_targets(bytes);
        if (!copy)
            return std::unexpected(copy.error());
        relinked = std::move(*copy);
    }
    // A view into `relinked` or the caller's bytes, so neither may change before the inline
    // strings are read. The sheet map, orcus and the inline strings all work from this same
    // source.
    const std::string_view source = relinked ? std::string_view(*relinked) : bytes;
    Factory factory;
    if constexpr (xlsx)
        factory.set_formula_sheets(xlsx_sheet_positions(source));
    try {
        Filter filter(&factory);
        filter.read_stream(source);
    } catch (const StopReading&) {
        // The cells say which limit was passed.
    } catch (const std::exception& e) {
        return import_failure(ImportErrorKind::Spreadsheet, e.what());
    } catch (...) {
        return import_failure(ImportErrorKind::Spreadsheet, "unknown reader failure");
    }
    // Only a workbook without sheets is refused here; a first sheet without cells goes on to the
    // build.
    if (!factory.has_sheets())
        return import_failure(ImportErrorKind::MissingData);
    if constexpr (xlsx) {
        // orcus skips inline strings; they are read here (a limit passed there is reported
        // by the table, like one passed while orcus read).
        if (!factory.cells().overflow()) {
            // Skipped once a limit is passed, since the result is a refusal anyway. It adds to the
            // same store, so it has to come before the build.
            if (auto added = add_xlsx_inline_strings(source, factory.cells()); !added)
                return std::unexpected(added.error());
        }
    }
    // The build consumes the cells, so it must be the last use of the factory.
    return std::move(factory.cells()).build();
}

} // namespace

ImportResult<ImportTable> read_xlsx_workbook(std::string_view bytes) {
    return read_with<orcus::orcus_xlsx>(bytes);
}

ImportResult<ImportTable> read_ods_workbook(std::string_view bytes) {
    // Here the relinking, the sheet map and the inline strings are compiled out, leaving the size
    // check, the read and the build.
    return read_with<orcus::orcus_ods>(bytes);
}

} // namespace norva
