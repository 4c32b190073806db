/*
 * Turns spreadsheet numbers and ISO texts into date, time and duration text. A cell's index leads
 * through m_cell_formats to a format id, and the id to a DateForm, taken from the workbook's
 * listed codes or else from the built-in ids. Serial numbers become whole seconds, split into a
 * day and a second of that day, and go to helpers that count days from 1899-12-30. ISO dates skip
 * the serial numbers and join at the same helpers. When a cell's number yields no date text, its
 * plain number text is used instead.
 */
#include "workbook/number_formats.hpp"

#include "workbook/sheet_cells.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace norva {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
/// 9999-12-31 as a day of the 1900 system: the last day the spreadsheet programs show.
constexpr std::int64_t kLastSerialDay = 2958465;
/// Days from 1899-12-30 (day 0 of a count without the false leap day) to 1904-01-01.
constexpr std::int64_t k1904Offset = 1462;
/// 1899-12-30 as a day counted from 1970-01-01.
constexpr std::int64_t kDay0From1970 = -25569;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is folded, so `word` must be given in lower case or it can never match.
bool starts_with_lower(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != word[i])
            return false;
    return true;
}

/// Year, month and day of a day counted from 1970-01-01 (the proleptic Gregorian calendar).
struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Years are counted from 1 March, which puts the leap day last, and in eras of 400 years, which
// are 146097 days each. Day 0 becomes 719468: era 4, year 369 of it, day 306 of that year, month
// slot 10. That slot is January, so the year moves up by one: 1970-01-01.
CivilDate civil_from_days(std::int64_t z) {
    z += 719468;
    // Division rounds toward zero, so negative days are shifted first to land in the era below;
    // `doe` then stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The inverse of civil_from_days, with the same March years. The day is not checked against its
// month: 2021-02-30 runs on and counts as 2021-03-02, which iso_date_text uses to detect such
// dates.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Expects 0 to 86399, which both kinds of callers ensure by a remainder or a comparison; 36610
// gives "10:10:10".
std::string time_part(std::int64_t seconds_of_day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(seconds_of_day / 3600),
                  static_cast<int>(seconds_of_day / 60 % 60),
                  static_cast<int>(seconds_of_day % 60));
    return buffer;
}

std::string duration_text(std::int64_t seconds) {
    const bool negative = seconds < 0;
    // The sign is taken off first, or the remainders below would be negative too. 918610 gives
    // "255:10:10", as the hours are not wrapped at 24.
    const std::uint64_t total =
        negative ? static_cast<std::uint64_t>(-seconds) : static_cast<std::uint64_t>(seconds);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%02llu:%02u:%02u", negative ? "-" : "",
                  static_cast<unsigned long long>(total / 3600),
                  static_cast<unsigned>(total / 60 % 60), static_cast<unsigned>(total % 60));
    return buffer;
}

std::string date_part(std::int64_t day) {
    const CivilDate date = civil_from_days(day + kDay0From1970);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(date.year),
                  date.month, date.day);
    return buffer;
}

/// A day counted from 1899-12-30 and a second of it, shown as `form` (a date form).
std::string calendar_text(std::int64_t day, std::int64_t second, DateForm form) {
    if (form == DateForm::Time)
        return time_part(second);
    if (form == DateForm::DateTime)
        return date_part(day) + " " + time_part(second);
    return date_part(day);
}

// Reads exactly `count` digits, or nothing if the text is too short or holds another character.
// The length test subtracts only after `at` is known to be inside the text, so it cannot wrap.
std::optional<std::int64_t> digits_at(std::string_view text, std::size_t at, std::size_t count) {
    if (at > text.size() || count > text.size() - at)
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Scans the first section for letters that stand for date or time parts, stepping over literal
// text. "m" is ambiguous, so it is only noted and settled at the end: "mm:ss" is a time because of
// the "s", while "mmm" alone is a date.
DateForm date_form_of_code(std::string_view code) {
    bool date = false;
    bool time = false;
    bool month_or_minute = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';')
            break; // the first section shows positive numbers, and so every date
        // Letters in quotes are literal text and must not count. If the quote never closes, the
        // scan ends and what was found before it decides.
        if (c == '"') {
            const auto close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') { // an escaped, a spacing and a fill character
            ++i;
            continue;
        }
        if (c == '[') {
            const auto close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Elapsed time is one letter, h, m or s, possibly repeated: "[h]" and "[mm]" qualify,
            // "[Red]" does not. It settles the form at once, whatever else the code holds.
            bool elapsed = !inside.empty();
            for (const char k : inside)
                elapsed = elapsed && lower(k) == lower(inside.front()) &&
                          (lower(k) == 'h' || lower(k) == 'm' || lower(k) == 's');
            if (elapsed)
                return DateForm::Duration;
            // The system's own long date and its time format.
            if (starts_with_lower(inside, "$-f800"))
                date = true;
            else if (starts_with_lower(inside, "$-f400"))
                time = true;
            i = close;
            continue;
        }
        const std::string_view rest = code.substr(i);
        // Skipped as a word, since its "g" and "e" would otherwise read as a date. The loop adds
        // the seventh step itself, and the two cases below count in the same way.
        if (starts_with_lower(rest, "general")) {
            i += 6;
            continue;
        }
        // Tested before the single letters, where the "m" would be taken for a month or minute.
        if (starts_with_lower(rest, "am/pm")) {
            time = true;
            i += 4;
            continue;
        }
        if (starts_with_lower(rest, "a/p")) {
            time = true;
            i += 2;
            continue;
        }
        switch (lower(c)) {
        case 'y':
        case 'd':
        case 'g': // an era
            date = true;
            break;
        case 'e': // an era's year, unless it is an exponent ("0.0E+00")
            if (i + 1 >= code.size() || (code[i + 1] != '+' && code[i + 1] != '-'))
                date = true;
            break;
        case 'h':
        case 's':
            time = true;
            break;
        case 'm':
            month_or_minute = true;
            break;
        default:
            break;
        }
    }
    if (date && time)
        return DateForm::DateTime;
    if (date)
        return DateForm::Date;
    if (time)
        return DateForm::Time; // "mm" beside hours or seconds is minutes
    return month_or_minute ? DateForm::Date : DateForm::None;
}

// Used by form_of_cell only when the workbook lists no code for the id. An id not named here shows
// plain numbers.
DateForm date_form_of_builtin(std::uint32_t id) {
    // The ids the file formats define; 27 to 36 and 50 to 58 are the East Asian ones.
    switch (id) {
    case 14:
    case 15:
    case 16:
    case 17:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 36:
    case 50:
    case 51:
    case 54:
    case 57:
    case 58:
        return DateForm::Date;
    case 18:
    case 19:
    case 20:
    case 21:
    case 32:
    case 33:
    case 34:
    case 35:
    case 45:
    case 47:
    case 52:
    case 53:
    case 55:
    case 56:
        return DateForm::Time;
    case 22:
        return DateForm::DateTime;
    case 46:
        return DateForm::Duration;
    default:
        return DateForm::None;
    }
}

std::optional<std::string> serial_date_text(double serial, DateForm form, DateSystem system) {
    // The range is tested before the multiplication, so the rounded seconds fit easily in 64 bits;
    // a NaN or an infinity never reaches llround.
    if (!std::isfinite(serial) || form == DateForm::None ||
        std::fabs(serial) > static_cast<double>(kLastSerialDay + 1))
        return std::nullopt;
    // The whole value is rounded to the second first, so 23:59:59.7 is the next day.
    const auto seconds = static_cast<std::int64_t>(std::llround(serial * kSecondsPerDay));
    // Durations leave before the sign test because they alone may be negative.
    if (form == DateForm::Duration)
        return duration_text(seconds);
    if (seconds < 0)
        return std::nullopt;
    std::int64_t day = seconds / kSecondsPerDay;
    const std::int64_t second = seconds % kSecondsPerDay;
    // Whole days are dropped for a time of day, so 1.5 gives "12:00:00". This comes before the
    // calendar checks, since 0.5 is a valid time although day 0 is no valid date.
    if (form == DateForm::Time)
        return time_part(second);
    if (system == DateSystem::From1904) {
        // Moves the day onto the count from 1899-12-30: day 0 becomes 1462, which is 1904-01-01.
        // The upper limit is tested after the shift.
        day += k1904Offset;
        if (day > kLastSerialDay)
            return std::nullopt;
        return calendar_text(day, second, form);
    }
    if (day < 1 || day > kLastSerialDay)
        return std::nullopt; // day 0 is shown as "1900-01-00", no day of the calendar
    // Written out by hand, because civil_from_days knows no such day and would name another.
    if (day == 60)
        return form == DateForm::DateTime ? "1900-02-29 " + time_part(second) : "1900-02-29";
    // Before the false leap day the serial numbers run one ahead of a plain count.
    return calendar_text(day < 60 ? day + 1 : day, second, form);
}

// Checks each part at a position fixed by the first dash, then goes straight to calendar_text. The
// false leap day and the limits of serial numbers play no part here, so a date in 1850 is named as
// well.
std::optional<std::string> iso_date_text(std::string_view iso, DateForm form) {
    iso = trimmed(iso);
    // The search starts at 1 so that a leading minus is not taken for the separator: the dash is
    // at 4 in "2021-01-02" and at 5 in "-0044-03-15".
    const auto dash = iso.find('-', 1);
    if (dash == std::string_view::npos || dash < 4 || dash > 5)
        return std::nullopt;
    const bool negative = iso.starts_with('-');
    const auto year = digits_at(iso, negative ? 1 : 0, negative ? dash - 1 : dash);
    const auto month = digits_at(iso, dash + 1, 2);
    const auto day =
        dash + 3 < iso.size() && iso[dash + 3] == '-' ? digits_at(iso, dash + 4, 2) : std::nullopt;
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    const std::int64_t days = days_from_civil(
        negative ? -*year : *year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // A day past its month's end ("2021-02-30") is no date.
    if (civil_from_days(days).day != static_cast<unsigned>(*day))
        return std::nullopt;
    // Just past the two digits of the day: 10 for "2021-01-02".
    const std::size_t date_end = dash + 6;
    std::int64_t second = 0;
    bool has_time = false;
    if (date_end < iso.size() && (iso[date_end] == 'T' || iso[date_end] == ' ')) {
        const auto hour = digits_at(iso, date_end + 1, 2);
        const auto minute = date_end + 3 < iso.size() && iso[date_end + 3] == ':'
                                ? digits_at(iso, date_end + 4, 2)
                                : std::nullopt;
        // Hour 24 is let through, and second 60 below, because the sum is carried into the next
        // day further down.
        if (!hour || !minute || *hour > 24 || *minute > 59)
            return std::nullopt;
        std::size_t at = date_end + 6;
        std::int64_t whole = 0;
        double fraction = 0;
        if (at < iso.size() && iso[at] == ':') {
            const auto sec = digits_at(iso, at + 1, 2);
            if (!sec || *sec > 60)
                return std::nullopt;
            whole = *sec;
            at += 3;
            if (at < iso.size() && (iso[at] == '.' || iso[at] == ',')) {
                std::size_t end = at + 1;
                while (end < iso.size() && iso[end] >= '0' && iso[end] <= '9')
                    ++end;
                // The fraction is rebuilt with a point, so that a comma reads the same. It only
                // decides whether the second rounds up, for which twelve digits are plenty.
                const std::string digits =
                    "0." + std::string(iso.substr(at + 1, std::min<std::size_t>(end - at - 1, 12)));
                (void)std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
                at = end;
            }
        }
        // What may follow is a zone ("Z", "+02:00"), which the shown text leaves out.
        if (at < iso.size() && iso[at] != 'Z' && iso[at] != '+' && iso[at] != '-')
            return std::nullopt;
        // A half rounds up, so "10:10:10.5" is shown as 10:10:11.
        second = *hour * 3600 + *minute * 60 + whole + std::llround(fraction);
        has_time = true;
    } else if (date_end != iso.size()) {
        return std::nullopt;
    }
    // "2021-01-02T24:00:00" has 86400 seconds: one day is carried over and 0 seconds remain,
    // giving 2021-01-03. The same carry handles a fraction that rounds past midnight.
    const std::int64_t serial_day = days - kDay0From1970 + second / kSecondsPerDay;
    second %= kSecondsPerDay;
    DateForm shown = form;
    if (form == DateForm::None)
        // Without a format to say otherwise, midnight is how a writer stores a date alone.
        shown = has_time && second != 0 ? DateForm::DateTime : DateForm::Date;
    else if (form != DateForm::Date && form != DateForm::Time)
        shown = has_time ? DateForm::DateTime : DateForm::Date;
    return calendar_text(serial_day, second, shown);
}

// Adds up number and unit pairs in seconds. "PT10H10M10S" is 36610 and gives "10:10:10"; "-P1DT2H"
// is 93600 with a sign and gives "-26:00:00".
std::optional<std::string> iso_duration_text(std::string_view iso) {
    iso = trimmed(iso);
    const bool negative = iso.starts_with('-');
    if (negative)
        iso.remove_prefix(1);
    if (!iso.starts_with('P') || iso.size() < 3)
        return std::nullopt;
    double total = 0;
    bool in_time = false;
    bool any = false;
    for (std::size_t i = 1; i < iso.size();) {
        // The "T" is what separates days from hours, minutes and seconds. An "M" before it would
        // mean months and is refused below.
        if (iso[i] == 'T') {
            if (in_time)
                return std::nullopt;
            in_time = true;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < iso.size() && ((iso[end] >= '0' && iso[end] <= '9') || iso[end] == '.'))
            ++end;
        // Fails on a unit without a number, on a number without a unit and on overlong digits.
        if (end == i || end >= iso.size() || end - i > 20)
            return std::nullopt;
        double value = 0;
        auto [stop, ec] = std::from_chars(iso.data() + i, iso.data() + end, value);
        // The number must be used up entirely, which turns away "1.2.3".
        if (ec != std::errc{} || stop != iso.data() + end)
            return std::nullopt;
        const char unit = iso[end];
        double seconds_per = 0;
        if (!in_time && unit == 'D')
            seconds_per = kSecondsPerDay;
        else if (in_time && unit == 'H')
            seconds_per = 3600;
        else if (in_time && unit == 'M')
            seconds_per = 60;
        else if (in_time && unit == 'S')
            seconds_per = 1;
        else
            return std::nullopt; // years and months have no fixed length
        total += value * seconds_per;
        any = true;
        i = end + 1;
    }
    // At least one pair is required, so "PT" followed by nothing useful is refused. The upper
    // bound keeps llround within 64 bits.
    if (!any || !(total <= static_cast<double>(kLastSerialDay) * kSecondsPerDay))
        return std::nullopt;
    const auto seconds = static_cast<std::int64_t>(std::llround(total));
    // Tested after rounding: 86399.7 seconds become 86400 and are shown as "24:00:00" instead of
    // wrapping to midnight. A negative value is a duration however short it is.
    if (!negative && seconds < kSecondsPerDay)
        return time_part(seconds);
    return duration_text(negative ? -seconds : seconds);
}

// Only the form is kept, not the code. An id listed again replaces its earlier form, even when the
// table is full.
void NumberFormats::add_code(std::uint32_t id, std::string_view code) {
    if (m_codes.size() < kMaxCodes || m_codes.contains(id))
        m_codes[id] = date_form_of_code(code);
}

void NumberFormats::add_cell_format(std::uint32_t format_id) {
    // A format's position is the index that cells use, so formats must be added in the workbook's
    // order. Once full, later ones are dropped and the earlier indexes stay valid.
    if (m_cell_formats.size() < kMaxCellFormats)
        m_cell_formats.push_back(format_id);
}

// The id is resolved at each call, so codes may be added before or after the cell formats that use
// them.
DateForm NumberFormats::form_of_cell(std::uint32_t index) const {
    if (index >= m_cell_formats.size())
        return DateForm::None;
    const std::uint32_t id = m_cell_formats[index];
    // A workbook may list a code of its own under a built-in id.
    if (const auto listed = m_codes.find(id); listed != m_codes.end())
        return listed->second;
    return date_form_of_builtin(id);
}

// A date format alone is not enough: -1 in a date cell has no calendar day, so it falls through to
// the plain number.
std::string NumberFormats::number_text(double value, std::uint32_t index) const {
    const DateForm form = form_of_cell(index);
    if (form != DateForm::None)
        if (auto text = serial_date_text(value, form, m_system))
            return std::move(*text);
    return number_cell_text(value);
}

std::string NumberFormats::stored_number_text(std::string_view stored, std::uint32_t index) const {
    const DateForm form = form_of_cell(index);
    if (form != DateForm::None) {
        const std::string_view digits = trimmed(stored);
        double value = 0;
        const char* end = digits.data() + digits.size();
        auto [stop, ec] = std::from_chars(digits.data(), end, value);
        // The trimmed text must be a number to its last character; otherwise the cell is treated
        // as if it had no date format.
        if (!digits.empty() && ec == std::errc{} && stop == end)
            if (auto text = serial_date_text(value, form, m_system))
                return std::move(*text);
    }
    // The text goes on as stored, not trimmed or reparsed. The namespace is needed because the
    // member of the same name hides the free function.
    return norva::stored_number_text(stored);
}

} // namespace norva
