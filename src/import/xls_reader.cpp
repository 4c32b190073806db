/*
 * Reads the first sheet of an XLS workbook through FreeXL and turns its cells into text for an
 * import table. The file is opened twice: check_declared_size opens it for information and adds up
 * the declared sheet sizes, and only a total within the bound lets read_xls_workbook open it in
 * full. The cells are then added row by row to SheetCells, whose build makes the result. Each open
 * is owned by a Handle, which closes it on whichever return is taken.
 */
#include "import/sheet_cells.hpp"
#include "import/workbook_readers.hpp"

#include <freexl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace norva {
namespace {

/// FreeXL holds every cell of every sheet in a rows × columns array, so the declared sheet
/// sizes bound what opening a workbook costs.
constexpr std::uint64_t kMaxDeclaredCells = 4'000'000;

// Owns one FreeXL handle. `out()` gives an opening call the place to store it, so use it for one
// open per object; a second would overwrite the first handle before it is closed. Keep each object
// the sole owner, since the destructor closes what it holds.
class Handle {
  public:
    ~Handle() {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

  private:
    const void* m_handle = nullptr;
};

std::string freexl_detail(int code) {
    return "FreeXL error " + std::to_string(code);
}

/// The serial day number of a date FreeXL wrote as text ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS"
/// or "HH:MM:SS"): the workbook stores dates as serials, and the import shows the serial.
std::string serial_text(const char* text, unsigned type, bool system_1904) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double days = 0;
    // A time alone has no date part, so the result is a fraction of a day: "12:00:00" gives 0.5.
    // Text that does not match the pattern is returned as it stands.
    if (type == FREEXL_CELL_TIME) {
        if (std::sscanf(text, "%d:%d:%d", &hour, &minute, &second) != 3)
            return text;
    } else {
        int n =
            std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
        // A date alone fills three fields and leaves the time at zero; a date with a time fills
        // six.
        if (n < 3)
            return text;
        using namespace std::chrono;
        sys_days date{std::chrono::year{year} / month / day};
        // Excel's 1900 system counts a 29 February 1900 that never existed, so counting from 30
        // December 1899 gives its serials from 1 March 1900 (61) onwards. The day 2000-01-01 is
        // 36526 in that system and 35064 in the 1904 one.
        sys_days origin =
            system_1904 ? sys_days{1904y / January / 1} : sys_days{1899y / December / 30};
        days = static_cast<double>((date - origin).count());
    }
    // Adds the time as a fraction of a day: 18:00:00 on 2000-01-01 gives 36526.75 in the 1900
    // system.
    days += (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return number_cell_text(days);
}

// Plain and shared strings arrive through the same member. A null text pointer and the cell types
// without a case of their own, such as empty cells, give empty text.
std::string cell_text(const FreeXL_CellValue& cell, bool system_1904) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return number_cell_text(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cell.value.text_value ? cell.value.text_value : "";
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? serial_text(cell.value.text_value, cell.type, system_1904)
                                     : "";
    default:
        return {};
    }
}

ImportResult<void> check_declared_size(const std::string& path) {
    Handle info;
    int rc = freexl_open_info(path.c_str(), info.out());
    if (rc != FREEXL_OK)
        return import_failure(ImportErrorKind::Spreadsheet, freexl_detail(rc));
    unsigned sheets = 0;
    if (freexl_get_info(info.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return import_failure(ImportErrorKind::Spreadsheet, "no sheet count");
    // Counted in 64 bits, with one factor widened before the multiplication, so large declared
    // sizes cannot wrap round to a small total. All sheets count, though only the first is
    // imported, because opening loads them all.
    std::uint64_t cells = 0;
    for (unsigned i = 0; i < sheets; ++i) {
        unsigned rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(info.get(), static_cast<unsigned short>(i)) ==
                FREEXL_OK &&
            freexl_worksheet_dimensions(info.get(), &rows, &columns) == FREEXL_OK)
            cells += static_cast<std::uint64_t>(rows) * columns;
    }
    // Exactly 4,000,000 cells still pass, such as 20,000 rows of 200 columns; one full sheet of
    // 65,536 by 256 is already too much.
    if (cells > kMaxDeclaredCells)
        return import_failure(ImportErrorKind::Spreadsheet, "the sheets declare too many cells");
    return {};
}

} // namespace

ImportResult<ImportTable> read_xls_workbook(const std::filesystem::path& path) {
    std::string name = path.string();
    // Must come before freexl_open, which is the costly step the bound guards. The handle used for
    // the check is closed by the time this returns.
    if (auto sized = check_declared_size(name); !sized)
        return std::unexpected(sized.error());
    Handle handle;
    int rc = freexl_open(name.c_str(), handle.out());
    if (rc != FREEXL_OK)
        return import_failure(ImportErrorKind::Spreadsheet, freexl_detail(rc));
    unsigned sheets = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return import_failure(ImportErrorKind::Spreadsheet, "no sheet count");
    if (sheets == 0)
        return import_failure(ImportErrorKind::MissingData);
    unsigned date_mode = FREEXL_BIFF_DATEMODE_1900;
    // A workbook whose date mode cannot be read is taken as 1900. The value is set again because
    // the failed call may have changed it.
    if (freexl_get_info(handle.get(), FREEXL_BIFF_DATEMODE, &date_mode) != FREEXL_OK)
        date_mode = FREEXL_BIFF_DATEMODE_1900;
    // The active sheet is state inside the handle: the size and cell calls below refer to it, so
    // it has to be selected first.
    if (freexl_select_active_worksheet(handle.get(), 0) != FREEXL_OK)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot select the first sheet");
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
        return import_failure(ImportErrorKind::Spreadsheet, "cannot read the sheet size");

    SheetCells cells;
    bool system_1904 = date_mode == FREEXL_BIFF_DATEMODE_1904;
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            // One unreadable cell fails the whole read, so no table with silent gaps comes back.
            if (freexl_get_cell_value(handle.get(), r, c, &cell) != FREEXL_OK)
                return import_failure(ImportErrorKind::Spreadsheet, "cannot read a cell");
            // When `add` returns false the walk stops, and `build` makes the result from the state
            // reached so far.
            if (!cells.add(r, c, cell_text(cell, system_1904)))
                return std::move(cells).build();
        }
    }
    return std::move(cells).build();
}

} // namespace norva
