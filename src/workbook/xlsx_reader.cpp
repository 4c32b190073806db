#include "workbook/number_formats.hpp"
#include "workbook/sheet_cells.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/workbook_relationships.hpp"
#include "workbook/xml_reader.hpp"
#include "workbook/zip_reader.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <future>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

// Office Open XML workbooks (xlsx): the first sheet's cells read straight from its part, as
// the writer stored them, whatever prefixes it gave the elements.
namespace norva {
namespace {

bool is_spreadsheet_ns(std::string_view ns) {
    return ns == xmlns::kSpreadsheet || ns == xmlns::kStrictSpreadsheet || ns.empty();
}

/// `is_spreadsheet_ns` for the names of one part, remembered for the namespace asked last:
/// within one parse, every name of a namespace comes with the same text.
class SpreadsheetNamespace {
  public:
    bool operator()(std::string_view ns) {
        if (ns.data() != m_last.data() || ns.size() != m_last.size()) {
            m_last = ns;
            m_is_spreadsheet = is_spreadsheet_ns(ns);
        }
        return m_is_spreadsheet;
    }

  private:
    std::string_view m_last;
    bool m_is_spreadsheet = true; // for the empty namespace, where `m_last` starts
};

std::string_view relationship_id(const XmlAttributes& attributes) {
    if (auto id = attributes.get(xmlns::kRelationships, "id"); !id.empty())
        return id;
    return attributes.get(xmlns::kStrictRelationships, "id");
}

/// The folder of a part ("xl/" for "xl/workbook.xml") and the name of its relationships part.
std::string folder_of(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}
std::string relationships_of(const std::string& part) {
    const std::string folder = folder_of(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

/// A cell reference ("B7", "$AA$10"), as zero-based row and column.
struct CellAt {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
};

std::optional<CellAt> parse_cell_reference(std::string_view text) {
    std::size_t i = 0;
    std::uint64_t column = 0;
    std::uint64_t row = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && column <= 16384; ++i)
        column = column * 26 + static_cast<std::uint64_t>(text[i] - 'A' + 1);
    if (i < text.size() && text[i] == '$')
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && row <= 1048576; ++i)
        row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (i != text.size() || column == 0 || column > 16384 || row == 0 || row > 1048576)
        return std::nullopt;
    return CellAt{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)};
}

/// An unsigned decimal attribute; nothing when it is absent or no such number.
std::optional<std::uint32_t> unsigned_attribute(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

/// The `r:id` of the workbook's first sheet, and the workbook's date system (its properties
/// come before the sheets).
class WorkbookHandler final : public XmlHandler {
  public:
    void start_element(std::string_view ns, std::string_view name,
                       const XmlAttributes& attributes) override {
        if (!is_spreadsheet_ns(ns))
            return;
        if (name == "workbookPr") {
            const std::string_view from_1904 = attributes.get({}, "date1904");
            date_system = from_1904 == "1" || from_1904 == "true" ? DateSystem::From1904
                                                                  : DateSystem::From1900;
        }
        if (name != "sheet")
            return;
        first_sheet = relationship_id(attributes);
        throw XmlStop{};
    }
    void end_element(std::string_view, std::string_view) override {}
    void characters(std::string_view) override {}

    std::optional<std::string> first_sheet;
    DateSystem date_system = DateSystem::From1900;
};

/// The number formats of the styles part: the codes it lists and the cell formats (`xf` in
/// `cellXfs`, which a cell's `s` counts), each naming a format id.
class StylesHandler final : public XmlHandler {
  public:
    explicit StylesHandler(NumberFormats& formats) : m_formats(formats) {}

    void start_element(std::string_view ns, std::string_view name,
                       const XmlAttributes& attributes) override {
        if (!m_spreadsheet(ns))
            return;
        if (name == "cellXfs") {
            m_in_cell_formats = true;
        } else if (name == "xf" && m_in_cell_formats) {
            m_formats.add_cell_format(
                unsigned_attribute(attributes.get({}, "numFmtId")).value_or(0));
        } else if (name == "numFmt") {
            if (const auto id = unsigned_attribute(attributes.get({}, "numFmtId")))
                m_formats.add_code(*id, attributes.get({}, "formatCode"));
        }
    }
    void end_element(std::string_view ns, std::string_view name) override {
        if (m_spreadsheet(ns) && name == "cellXfs")
            m_in_cell_formats = false;
    }
    void characters(std::string_view) override {}

  private:
    SpreadsheetNamespace m_spreadsheet;
    NumberFormats& m_formats;
    bool m_in_cell_formats = false;
};

/// The text of a string item (`<si>` or `<is>`): its `<t>` runs in order, whether bare or
/// inside rich-text runs, without the phonetic guides (`<rPh>`).
class StringItemText {
  public:
    void start(std::string_view name) {
        if (name == "rPh")
            ++m_guides;
        else if (name == "t")
            m_in_text = m_guides == 0;
    }
    void end(std::string_view name) {
        if (name == "rPh" && m_guides > 0)
            --m_guides;
        else if (name == "t")
            m_in_text = false;
    }
    void characters(std::string_view text) {
        if (m_in_text)
            m_text += text;
    }
    std::string take() {
        m_guides = 0;
        m_in_text = false;
        return std::move(m_text);
    }

  private:
    std::string m_text;
    int m_guides = 0;
    bool m_in_text = false;
};

class SharedStringsHandler final : public XmlHandler {
  public:
    void start_element(std::string_view ns, std::string_view name, const XmlAttributes&) override {
        if (!m_spreadsheet(ns))
            return;
        if (name == "si")
            m_in_item = true;
        else if (m_in_item)
            m_item.start(name);
    }
    void end_element(std::string_view ns, std::string_view name) override {
        if (!m_spreadsheet(ns) || !m_in_item)
            return;
        if (name == "si") {
            m_in_item = false;
            if (!strings.add(m_item.take())) {
                overflow = true;
                throw XmlStop{};
            }
        } else {
            m_item.end(name);
        }
    }
    void characters(std::string_view text) override {
        if (m_in_item)
            m_item.characters(text);
    }

    SharedStrings strings;
    /// True when the table held more than the limits allow and the read stopped.
    bool overflow = false;

  private:
    SpreadsheetNamespace m_spreadsheet;
    bool m_in_item = false;
    StringItemText m_item;
};

/// How a cell's stored value becomes its text, by the cell's type (`t`).
enum class CellKind : std::uint8_t {
    Inline,  // "inlineStr": its own text
    Shared,  // "s": an index into the shared strings
    Boolean, // "b"
    Number,  // none or "n": by the cell's number format
    IsoDate, // "d": an ISO date or date-time
    Stored,  // "str" (a formula's text), "e" (an error value): as stored
};

CellKind cell_kind(std::string_view type) {
    if (type == "inlineStr")
        return CellKind::Inline;
    if (type == "s")
        return CellKind::Shared;
    if (type == "b")
        return CellKind::Boolean;
    if (type.empty() || type == "n")
        return CellKind::Number;
    if (type == "d")
        return CellKind::IsoDate;
    return CellKind::Stored;
}

/// What a cell's text is made of beside its own value: the shared strings and the number
/// formats.
struct WorkbookTexts {
    const SharedStrings& strings;
    const NumberFormats& formats;
};

/// The display text of a cell of `kind` and cell format `style` whose value is stored as
/// `value`; a number's text is written into `scratch`. Valid until `scratch` or `value` change.
std::string_view cell_text(CellKind kind, std::uint32_t style, std::string_view value,
                           const WorkbookTexts& texts, std::string& scratch) {
    const SharedStrings& strings = texts.strings;
    switch (kind) {
    case CellKind::Shared: {
        std::uint64_t index = 0;
        for (const char c : value) {
            if (c < '0' || c > '9' || index > strings.size())
                return {};
            index = index * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return value.empty() ? std::string_view() : strings.at(index);
    }
    case CellKind::Boolean:
        if (value == "1" || value == "true")
            return "true";
        if (value == "0" || value == "false")
            return "false";
        return value;
    case CellKind::Number:
        scratch = texts.formats.stored_number_text(value, style);
        return scratch;
    case CellKind::IsoDate:
        if (auto text = iso_date_text(value, texts.formats.form_of_cell(style))) {
            scratch = std::move(*text);
            return scratch;
        }
        return value;
    case CellKind::Inline:
    case CellKind::Stored:
        break;
    }
    return value;
}

/// Where the worksheet's reader hands each cell, in document order; false ends the read.
class CellSink {
  public:
    virtual ~CellSink() = default;
    [[nodiscard]] virtual bool cell(std::uint32_t row, std::uint32_t column, CellKind kind,
                                    std::uint32_t style, std::string_view value) = 0;
};

/// Cells into the sheet's cells, their texts found in the shared strings.
class SheetCellSink final : public CellSink {
  public:
    SheetCellSink(const WorkbookTexts& texts, SheetCells& cells) : m_texts(texts), m_cells(cells) {}
    bool cell(std::uint32_t row, std::uint32_t column, CellKind kind, std::uint32_t style,
              std::string_view value) override {
        return m_cells.add(row, column, cell_text(kind, style, value, m_texts, m_scratch));
    }

  private:
    const WorkbookTexts& m_texts;
    SheetCells& m_cells;
    std::string m_scratch;
};

/// Cells kept as they are stored, for a read of the sheet that runs before the shared strings
/// are known; `replay` then hands them to the sheet's cells as a direct read would have. Past
/// what a sheet within the limits holds it stops keeping them (`complete()` is then false).
class RecordedCells final : public CellSink {
  public:
    /// `abandoned` is set when the cells are no longer wanted: the read then ends at the next.
    explicit RecordedCells(const std::atomic<bool>& abandoned) : m_abandoned(abandoned) {}

    bool cell(std::uint32_t row, std::uint32_t column, CellKind kind, std::uint32_t style,
              std::string_view value) override {
        if (m_cells.size() >= 2 * kSheetMaxCells ||
            m_text.size() + value.size() > kSheetMaxTextBytes ||
            m_abandoned.load(std::memory_order_relaxed))
            return give_up();
        try {
            m_cells.push_back({row,
                               column,
                               kind,
                               style,
                               {static_cast<std::uint32_t>(m_text.size()),
                                static_cast<std::uint32_t>(value.size())}});
            m_text.append(value);
        } catch (const std::bad_alloc&) {
            return give_up();
        } catch (const std::length_error&) {
            return give_up();
        }
        return true;
    }

    [[nodiscard]] bool complete() const { return m_complete; }

    /// Hand the cells to `cells` in their order; false when `cells` stopped taking them (a
    /// limit), where a direct read would have stopped too.
    [[nodiscard]] bool replay(const WorkbookTexts& texts, SheetCells& cells) const {
        SheetCellSink sink(texts, cells);
        for (const Recorded& c : m_cells)
            if (!sink.cell(c.row, c.column, c.kind, c.style,
                           std::string_view(m_text).substr(c.value.offset, c.value.length)))
                return false;
        return true;
    }

  private:
    struct Recorded {
        std::uint32_t row;
        std::uint32_t column;
        CellKind kind;
        std::uint32_t style;
        ImportRows::Span value;
    };
    bool give_up() {
        m_complete = false;
        return false;
    }

    const std::atomic<bool>& m_abandoned;
    std::vector<Recorded> m_cells;
    std::string m_text;
    bool m_complete = true;
};

/// The cells of one worksheet part into `SheetCells`. Cells and rows may leave out their
/// reference; they then follow the one before.
class WorksheetHandler final : public XmlHandler {
  public:
    explicit WorksheetHandler(CellSink& cells) : m_cells(cells) {}

    void start_element(std::string_view ns, std::string_view name,
                       const XmlAttributes& attributes) override {
        if (!m_spreadsheet(ns))
            return;
        if (m_in_cell) {
            if (name == "v") {
                m_in_value = true;
            } else if (name == "is") {
                m_in_inline = true;
                m_has_inline = true;
            } else if (m_in_inline) {
                m_inline.start(name);
            }
            return;
        }
        if (name == "row") {
            start_row(attributes.get({}, "r"));
        } else if (name == "c") {
            start_cell(attributes.get({}, "r"), attributes.get({}, "t"),
                       unsigned_attribute(attributes.get({}, "s")).value_or(0));
        }
    }
    void end_element(std::string_view ns, std::string_view name) override {
        if (!m_spreadsheet(ns) || !m_in_cell)
            return;
        if (name == "c") {
            end_cell();
        } else if (name == "v") {
            m_in_value = false;
        } else if (name == "is") {
            m_in_inline = false;
        } else if (m_in_inline) {
            m_inline.end(name);
        }
    }
    void characters(std::string_view text) override {
        if (m_in_value)
            m_value += text;
        else if (m_in_inline)
            m_inline.characters(text);
    }

    /// Why the read ended early: a limit of the cells (`overflow`) or a damaged reference.
    std::optional<std::string> damage;

    std::uint32_t row_reached() const override { return m_seen_row ? m_row + 1 : 0; }

  private:
    void start_row(std::string_view r) {
        std::uint64_t number = 0;
        bool valid = !r.empty() && r.size() <= 7;
        for (const char c : r)
            valid = valid && c >= '0' && c <= '9';
        if (valid)
            for (const char c : r)
                number = number * 10 + static_cast<std::uint64_t>(c - '0');
        if (valid && number >= 1 && number <= 1048576)
            m_row = static_cast<std::uint32_t>(number - 1);
        else if (!r.empty())
            fail("a row number is not valid");
        else
            m_row = m_seen_row ? m_row + 1 : 0;
        m_seen_row = true;
        m_next_column = 0;
    }
    void start_cell(std::string_view r, std::string_view type, std::uint32_t style) {
        m_at = CellAt{m_row, m_next_column};
        if (!r.empty()) {
            const auto parsed = parse_cell_reference(r);
            if (!parsed)
                fail("a cell reference is not valid");
            m_at = *parsed;
        }
        m_next_column = m_at.column + 1;
        m_type.assign(type);
        m_style = style;
        m_value.clear();
        m_inline.take(); // what an earlier cell left there
        m_has_inline = false;
        m_in_cell = true;
    }
    void end_cell() {
        m_in_cell = m_in_value = m_in_inline = false;
        const CellKind kind = cell_kind(m_type);
        if (kind == CellKind::Inline && m_has_inline)
            m_value = m_inline.take();
        if (!m_cells.cell(m_at.row, m_at.column, kind, m_style, m_value))
            throw XmlStop{};
    }
    [[noreturn]] void fail(const char* why) {
        damage = why;
        throw XmlStop{};
    }

    SpreadsheetNamespace m_spreadsheet;
    CellSink& m_cells;
    std::uint32_t m_row = 0;
    std::uint32_t m_next_column = 0;
    bool m_seen_row = false;
    bool m_in_cell = false;
    bool m_in_value = false;
    bool m_in_inline = false;
    bool m_has_inline = false;
    CellAt m_at;
    std::string m_type;
    std::uint32_t m_style = 0;
    std::string m_value;
    StringItemText m_inline;
};

/// `read`'s outcome, read on a thread of its own; when no thread can be had (the reading child
/// runs under limits), read when the outcome is asked for.
template <typename Read> std::future<std::invoke_result_t<Read>> read_beside(Read read) {
    try {
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(read));
    }
}

ImportResult<ImportTable> damaged(std::string detail) {
    return import_failure(ImportErrorKind::Spreadsheet, std::move(detail));
}

/// A worksheet part as far as it was inflated: all of it, or, for one longer than any sheet
/// within the limits needs, its start (`cut`).
struct SheetPart {
    std::string xml;
    bool cut = false;
};

ImportResult<SheetPart> read_sheet_part(const ZipReader& archive, const std::string& name,
                                        std::uint64_t& budget) {
    SheetPart part;
    auto xml = archive.read_start(name, std::min(budget, kMaxSheetPartBytes), part.cut);
    if (!xml)
        return std::unexpected(xml.error());
    budget -= xml->size();
    part.xml = std::move(*xml);
    return part;
}

/// Why a parse of `part` failed: a sheet cut short fails where it was cut, which says only
/// that it is longer than the limits allow.
ImportResult<ImportTable> parse_refusal(const SheetPart& part, ImportError error) {
    if (part.cut && error.fault != WorkbookFault::InvalidCharacterReference)
        return damaged("the sheet is longer than a sheet within the limits");
    return std::unexpected(std::move(error));
}

/// The cells of a worksheet part, their texts found in `strings`. Of a part cut short, the
/// cells up to a limit they pass (the refusal names it), else the refusal of its length.
ImportResult<ImportTable> read_sheet(SheetPart& part, const WorkbookTexts& texts) {
    SheetCells cells;
    SheetCellSink sink(texts, cells);
    WorksheetHandler handler(sink);
    if (auto parsed = parse_xml_in_place(part.xml, handler); !parsed)
        return parse_refusal(part, parsed.error());
    if (handler.damage)
        return damaged(*handler.damage);
    release_part(part.xml); // before the table is built
    return std::move(cells).build();
}

/// A worksheet part read before the shared strings were known: the part, how its parse ended
/// and its cells as stored.
struct SheetRecording {
    ImportResult<SheetPart> part;
    ImportResult<void> parsed;
    std::optional<std::string> damage;
    RecordedCells cells;
};

/// The most a sheet and its shared strings may declare together to be read side by side: both
/// parts, the strings and the recorded cells are then held at once.
constexpr std::uint64_t kReadBesideMaxBytes = 32ull * 1024 * 1024;

/// Most bytes of a styles part: some thousands of formats and fonts take a few hundred
/// kilobytes.
constexpr std::uint64_t kMaxStylesPartBytes = 16ull * 1024 * 1024;

} // namespace

ImportResult<ImportTable> read_xlsx_workbook(std::string_view bytes) {
    if (auto sized = check_zip_inflated_size(bytes); !sized)
        return std::unexpected(sized.error());
    auto archive = ZipReader::open(bytes);
    if (!archive)
        return std::unexpected(archive.error());
    std::uint64_t budget = kMaxReadPartsBytes;
    auto read_part = [&](const std::string& name) { return archive->read_counted(name, budget); };
    auto relationships =
        [&](const std::string& part) -> ImportResult<std::vector<PartRelationship>> {
        const std::string name = relationships_of(part);
        if (!archive->has(name))
            return std::vector<PartRelationship>();
        auto xml = read_part(name);
        if (!xml)
            return std::unexpected(xml.error());
        return parse_relationships(*xml);
    };
    auto find_type = [](const std::vector<PartRelationship>& list,
                        std::string_view type) -> const PartRelationship* {
        for (const PartRelationship& r : list)
            if (!r.external && r.type.ends_with(type))
                return &r;
        return nullptr;
    };

    // The package names its workbook part; most writers put it at xl/workbook.xml.
    std::string workbook_name = "xl/workbook.xml";
    auto package = relationships("");
    if (!package)
        return std::unexpected(package.error());
    if (const auto* office = find_type(*package, "/officeDocument"))
        workbook_name = relationship_part_name("", office->target);

    auto workbook = read_part(workbook_name);
    if (!workbook)
        return std::unexpected(workbook.error());
    WorkbookHandler sheets;
    if (auto parsed = parse_xml(*workbook, sheets); !parsed)
        return std::unexpected(parsed.error());
    if (!sheets.first_sheet)
        return import_failure(ImportErrorKind::MissingData);

    auto links = relationships(workbook_name);
    if (!links)
        return std::unexpected(links.error());
    const std::string folder = folder_of(workbook_name);
    std::optional<std::string> sheet_name;
    for (const PartRelationship& r : *links)
        if (r.id == *sheets.first_sheet && !r.external && !r.target.empty())
            sheet_name = relationship_part_name(folder, r.target);
    if (!sheet_name)
        return damaged("the first sheet has no part");

    // The number formats say which numbers are dates; a workbook without styles has none.
    NumberFormats formats;
    formats.set_date_system(sheets.date_system);
    std::string styles_name = folder + "styles.xml";
    if (const auto* link = find_type(*links, "/styles"))
        styles_name = relationship_part_name(folder, link->target);
    if (archive->has(styles_name)) {
        auto styles_xml = archive->read(styles_name, std::min(budget, kMaxStylesPartBytes));
        if (!styles_xml)
            return std::unexpected(styles_xml.error());
        budget -= styles_xml->size();
        StylesHandler styles(formats);
        if (auto parsed = parse_xml_in_place(*styles_xml, styles); !parsed)
            return std::unexpected(parsed.error());
    }

    SharedStringsHandler shared;
    const WorkbookTexts texts{shared.strings, formats};
    std::string shared_name = folder + "sharedStrings.xml";
    if (const auto* link = find_type(*links, "/sharedStrings"))
        shared_name = relationship_part_name(folder, link->target);
    if (!archive->has(shared_name)) {
        auto sheet = read_sheet_part(*archive, *sheet_name, budget);
        if (!sheet)
            return std::unexpected(sheet.error());
        return read_sheet(*sheet, texts);
    }
    // A shared string table larger than any sheet within the limits shows is refused before
    // anything of it is inflated.
    auto shared_xml = archive->read(shared_name, std::min(budget, kMaxSharedStringsPartBytes));
    if (!shared_xml)
        return std::unexpected(shared_xml.error());
    budget -= shared_xml->size();
    const auto sheet_declared = archive->declared_size(*sheet_name);
    if (!sheet_declared || shared_xml->size() + *sheet_declared > kReadBesideMaxBytes) {
        // Large parts are read one after the other, so that each is let go before the next.
        if (auto parsed = parse_xml_in_place(*shared_xml, shared); !parsed)
            return std::unexpected(parsed.error());
        if (shared.overflow)
            return damaged("too many shared strings");
        release_part(*shared_xml);
        auto sheet = read_sheet_part(*archive, *sheet_name, budget);
        if (!sheet)
            return std::unexpected(sheet.error());
        return read_sheet(*sheet, texts);
    }
    // The sheet is inflated and read on a thread of its own while the shared strings are
    // parsed: the two take about as long, and neither needs the other until the cells are
    // given their texts. Its outcome is looked at only where reading one after the other would
    // have come to it, so a file is refused for the same fault as before; the thread is waited
    // for on every way out.
    std::atomic<bool> abandoned = false;
    auto recording = read_beside([&] {
        SheetRecording r{
            read_sheet_part(*archive, *sheet_name, budget), {}, {}, RecordedCells(abandoned)};
        if (r.part) {
            WorksheetHandler handler(r.cells);
            r.parsed = parse_xml_in_place(r.part->xml, handler);
            r.damage = handler.damage;
        }
        return r;
    });
    // A refusal of the shared strings leaves the sheet unread; its thread stops at its next cell.
    struct Abandon {
        std::atomic<bool>& flag;
        ~Abandon() { flag = true; }
    } abandon_on_exit{abandoned};
    if (auto parsed = parse_xml_in_place(*shared_xml, shared); !parsed)
        return std::unexpected(parsed.error());
    if (shared.overflow)
        return damaged("too many shared strings");
    release_part(*shared_xml);

    SheetRecording sheet = recording.get();
    if (!sheet.part)
        return std::unexpected(sheet.part.error());
    if (!sheet.cells.complete()) // more cells than a sheet within the limits: read it again
        return read_sheet(*sheet.part, texts);
    SheetCells cells;
    if (!sheet.cells.replay(texts, cells))
        return std::move(cells).build(); // a limit: the direct read would have stopped there
    if (!sheet.parsed)
        return parse_refusal(*sheet.part, sheet.parsed.error());
    if (sheet.damage)
        return damaged(*sheet.damage);
    return std::move(cells).build();
}

} // namespace norva
