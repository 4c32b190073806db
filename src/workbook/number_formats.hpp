#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A spreadsheet stores dates, times and durations as numbers of days, and only the cell's
// number format says that the number is one. The import reads such cells as the calendar
// texts a user sees in the spreadsheet program, the same in every format:
//
//   date       2021-01-02            (YYYY-MM-DD)
//   time       10:10:10              (hh:mm:ss, the time of day)
//   date-time  2021-01-02 10:10:10   (YYYY-MM-DD hh:mm:ss)
//   duration   255:10:10             (elapsed hours, at least two digits, then mm:ss)
//
// Seconds are rounded to the nearest whole one, as a format without fractions of a second
// shows them. A number whose format shows no date or time stays a number.
namespace norva {

/// What a number format shows a number as.
enum class DateForm : std::uint8_t {
    None, ///< a number
    Date,
    Time,
    DateTime,
    Duration, ///< elapsed time ("[h]:mm:ss")
};

/// Where day 0 of a workbook's serial numbers lies.
enum class DateSystem : std::uint8_t {
    /// Day 1 is 1900-01-01, and day 60 the 29th of February 1900, a day that never was but
    /// that the spreadsheet programs count (and show) for compatibility: from day 61 on the
    /// days are one behind a plain count from 1899-12-31.
    From1900,
    /// Day 0 is 1904-01-01 (workbooks first written on old Macintosh programs).
    From1904,
};

/// What the format code shows (its first section decides: "yyyy-mm-dd;@" is a date).
[[nodiscard]] DateForm date_form_of_code(std::string_view code);
/// What a built-in format shows: those a workbook uses without listing their codes.
[[nodiscard]] DateForm date_form_of_builtin(std::uint32_t id);

/// The text of the serial number `serial` shown as `form` (not `None`), or nothing when no
/// calendar day can be named for it (before the system's first day, past 9999-12-31, a
/// negative time of day, not finite): the number then stays a number.
[[nodiscard]] std::optional<std::string> serial_date_text(double serial, DateForm form,
                                                          DateSystem system);

/// The text of an ISO date or date-time as stored in an XML workbook ("2021-01-02",
/// "2021-01-02T10:10:10.5", a zone after it is ignored), shown as `form` says; with `None`
/// (no format known), a date alone or at midnight is a date, any other a date-time. Nothing
/// when it is no ISO date.
[[nodiscard]] std::optional<std::string> iso_date_text(std::string_view iso, DateForm form);

/// The text of an ISO duration as an OpenDocument time value stores it ("PT10H10M10S",
/// "-P1DT2H", fractions of a second): under a day a time of day, else a duration. Nothing when
/// it is no such duration.
[[nodiscard]] std::optional<std::string> iso_duration_text(std::string_view iso);

/// A workbook's number formats: the codes it lists by id and its cell formats (the styles a
/// cell names by index), each pointing at a format id.
class NumberFormats {
  public:
    /// Most cell formats kept: more than any office program writes. Cells naming one past
    /// them read as numbers.
    static constexpr std::size_t kMaxCellFormats = 65536;
    /// Most format codes kept, for the same reason.
    static constexpr std::size_t kMaxCodes = 65536;

    void add_code(std::uint32_t id, std::string_view code);
    void add_cell_format(std::uint32_t format_id);
    void set_date_system(DateSystem system) { m_system = system; }
    [[nodiscard]] DateSystem date_system() const { return m_system; }

    /// What cell format `index` shows numbers as.
    [[nodiscard]] DateForm form_of_cell(std::uint32_t index) const;
    /// The display text of a number in a cell of format `index`: its date text when the
    /// format shows a date the calendar can name, else the number's own text.
    [[nodiscard]] std::string number_text(double value, std::uint32_t index) const;
    /// The same for a number stored as decimal text (XML workbooks).
    [[nodiscard]] std::string stored_number_text(std::string_view stored,
                                                 std::uint32_t index) const;

  private:
    std::unordered_map<std::uint32_t, DateForm> m_codes;
    std::vector<std::uint32_t> m_cell_formats;
    DateSystem m_system = DateSystem::From1900;
};

} // namespace norva
