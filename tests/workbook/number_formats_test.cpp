/*
 * Checks how spreadsheet numbers and ISO strings become date and time text. Format codes and
 * built-in ids are first sorted into a DateForm; a serial number is then written in that form, or
 * gives no text when it has none. NumberFormats joins these steps for a cell and falls back to the
 * plain number or the stored text. Most tests loop over a table of cases with non-fatal checks, so
 * one wrong row does not hide the others and the failing input is printed.
 */
#include "workbook/number_formats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

// Date letters count just outside quotes, escapes, padding and colour or locale brackets, in
// either case. An m means minutes beside hours or seconds and a month otherwise: "mm" is a Date,
// "mm:ss.0" a Time. Brackets around hours or minutes mean elapsed time, so "[h]:mm:ss" is a
// Duration, while "[Red]" is passed over.
TEST(NumberFormatCodes, SayWhetherTheyShowADateATimeOrANumber) {
    struct Case {
        const char* code;
        DateForm form;
    };
    const std::vector<Case> cases{
        {"General", DateForm::None},
        {"0.00", DateForm::None},
        {"#,##0;[Red]-#,##0", DateForm::None},
        {"0.00E+00", DateForm::None}, // an exponent, not an era's year
        {"@", DateForm::None},
        {"\"Day\" 0", DateForm::None}, // date letters inside quotes
        {"0\\d", DateForm::None},      // an escaped letter
        {"0_m", DateForm::None},       // spacing as wide as an "m"
        {"yyyy\\-mm\\-dd", DateForm::Date},
        {"m/d/yyyy;@", DateForm::Date},
        {"mmm-yy", DateForm::Date},
        {"mm", DateForm::Date}, // alone, m is the month
        {"[$-F800]dddd, mmmm dd, yyyy", DateForm::Date},
        {"[$-409]d-mmm-yy", DateForm::Date},
        {"hh:mm:ss", DateForm::Time},
        {"h:mm AM/PM", DateForm::Time},
        {"mm:ss.0", DateForm::Time}, // beside seconds, m is the minute
        {"[$-F400]h:mm:ss AM/PM", DateForm::Time},
        {"yyyy-mm-dd hh:mm:ss", DateForm::DateTime},
        {"d/m/yy h:mm", DateForm::DateTime},
        {"[h]:mm:ss", DateForm::Duration},
        {"[HH]:MM:SS", DateForm::Duration},
        {"[mm]:ss", DateForm::Duration},
        {"[Red][h]:mm", DateForm::Duration},
        {"[Blue]0", DateForm::None},
        {"0;\"yyyy\";y", DateForm::None}, // only the first section counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(date_form_of_code(c.code), c.form) << c.code;
}

TEST(NumberFormatCodes, BuiltInIdsOfDatesAndTimes) {
    struct Case {
        std::uint32_t id;
        DateForm form;
    };
    // Several ids sit at the edges of a run: 13 is a number and 14 a date, 17 a date and 18 a
    // time, 21 a time and 22 both. 164 gives None because its form comes from a code the workbook
    // lists, as in the NumberFormatTable test.
    const std::vector<Case> cases{
        {0, DateForm::None},      {2, DateForm::None},      {13, DateForm::None},
        {14, DateForm::Date},     {17, DateForm::Date},     {18, DateForm::Time},
        {21, DateForm::Time},     {22, DateForm::DateTime}, {45, DateForm::Time},
        {46, DateForm::Duration}, {47, DateForm::Time},     {49, DateForm::None},
        {57, DateForm::Date},     {164, DateForm::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date_form_of_builtin(c.id), c.form) << c.id;
}

TEST(SerialDates, ReadAsTheSpreadsheetShowsThem) {
    using enum DateForm;
    using enum DateSystem;
    struct Case {
        double serial;
        DateForm form;
        DateSystem system;
        // No value means the serial cannot be shown in that form, which is not the same as an
        // empty text.
        std::optional<std::string> text;
    };
    // The fraction is a part of the day: 0.75 × 24 = 18 hours. Day 60 from 1900 is a 29 February
    // that the calendar lacks, so 59 and 61 are checked on both sides. Counting from 1904 gives
    // numbers 1462 lower: 42736 + 1462 = 44198, which is 2021-01-02. Durations ignore the starting
    // day: 10.632060185185185 × 86400 = 918610 seconds, or 255:10:10. A negative value has text as
    // a duration but not as a date or time of day.
    const std::vector<Case> cases{
        {44197, Date, From1900, "2021-01-01"},
        {44197.75, Date, From1900, "2021-01-01"},
        {44197.75, DateTime, From1900, "2021-01-01 18:00:00"},
        {44197.75, Time, From1900, "18:00:00"},
        {1, Date, From1900, "1900-01-01"},
        {59, Date, From1900, "1900-02-28"},
        {60, Date, From1900, "1900-02-29"}, // the day the spreadsheet programs count
        {60.5, DateTime, From1900, "1900-02-29 12:00:00"},
        {61, Date, From1900, "1900-03-01"},
        {0, Date, From1900, std::nullopt}, // shown as "1900-01-00"
        {0.5, Time, From1900, "12:00:00"}, // a time of day needs no day
        {-1, Date, From1900, std::nullopt},
        {-0.25, Time, From1900, std::nullopt},
        {2958465, Date, From1900, "9999-12-31"},
        {2958466, Date, From1900, std::nullopt},
        {0, Date, From1904, "1904-01-01"},
        {42736, Date, From1904, "2021-01-02"},
        {44197.9999999, DateTime, From1900, "2021-01-02 00:00:00"}, // rounded to the second
        {44197.4999999, Time, From1900, "12:00:00"},
        {10.632060185185185, Duration, From1900, "255:10:10"},
        {10.632060185185185, Duration, From1904, "255:10:10"},
        {0.0625, Duration, From1900, "01:30:00"},
        {-0.5, Duration, From1900, "-12:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), Date, From1900, std::nullopt},
        {std::numeric_limits<double>::infinity(), Duration, From1900, std::nullopt},
        {1e300, Duration, From1900, std::nullopt},
    };
    // NaN, infinity and 1e300 have to be refused before a conversion to an integer, which C++
    // leaves undefined for values that do not fit.
    for (const auto& c : cases)
        EXPECT_EQ(serial_date_text(c.serial, c.form, c.system), c.text)
            << c.serial << " as " << static_cast<int>(c.form);
}

TEST(IsoDates, ReadAsTheSerialDatesOfTheSameDay) {
    using enum DateForm;
    struct Case {
        const char* iso;
        DateForm form;
        std::optional<std::string> text;
    };
    // With None the value decides the form: midnight gives a date alone, another time gives both.
    // Rounding comes before that choice, so 23:59:59.7 becomes midnight and prints as 2021-01-03.
    // An offset is accepted but does not shift the clock time. Month and day need two digits and
    // must exist: 2020-02-29 does, 2021-02-29 does not.
    const std::vector<Case> cases{
        {"2021-01-02", None, "2021-01-02"},
        {"2021-01-02T00:00:00", None, "2021-01-02"}, // midnight: a date alone
        {"2021-01-02T10:10:10", None, "2021-01-02 10:10:10"},
        {"2021-01-02T10:10:10.6", None, "2021-01-02 10:10:11"},
        {"2021-01-02T23:59:59.7", None, "2021-01-03"},
        {"2021-01-02T10:10:10Z", None, "2021-01-02 10:10:10"},
        {"2021-01-02T10:10:10+02:00", None, "2021-01-02 10:10:10"},
        {"2021-01-02T10:10", None, "2021-01-02 10:10:00"},
        {"2021-01-02T10:10:10", Date, "2021-01-02"},
        {"2021-01-02T10:10:10", Time, "10:10:10"},
        {"2021-01-02T00:00:00", DateTime, "2021-01-02 00:00:00"},
        {"2020-02-29", None, "2020-02-29"},
        {"2021-02-29", None, std::nullopt},
        {"2021-13-01", None, std::nullopt},
        {"2021-1-2", None, std::nullopt},
        {"2021-01-02T25:00:00", None, std::nullopt},
        {"2021-01-02X", None, std::nullopt},
        {"yesterday", None, std::nullopt},
        {"", None, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iso_date_text(c.iso, c.form), c.text) << c.iso;
}

TEST(IsoDurations, ReadAsTimesOfDayOrElapsedTime) {
    struct Case {
        const char* iso;
        std::optional<std::string> text;
    };
    // Days fold into hours, so P1DT2H is 24 + 2 = 26, and hours do not wrap at 24. Minutes past 59
    // carry: 90 gives 01:30. A count too large for an integer gives no text.
    const std::vector<Case> cases{
        {"PT10H10M10S", "10:10:10"},   {"PT10H10M10.123456S", "10:10:10"},
        {"PT255H10M10S", "255:10:10"}, {"P1DT2H", "26:00:00"},
        {"PT24H", "24:00:00"},         {"PT0S", "00:00:00"},
        {"-PT1H", "-01:00:00"},        {"PT90M", "01:30:00"},
        {"P1Y", std::nullopt}, // a year has no fixed length
        {"PT", std::nullopt},          {"PT1X", std::nullopt},
        {"10:10:10", std::nullopt},    {"PT99999999999999999999H", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iso_duration_text(c.iso), c.text) << c.iso;
}

TEST(NumberFormatTable, CellsNameTheirFormatsAndAListedCodeWins) {
    // Cell formats are numbered as they are added, so the second argument of number_text is 0, 1,
    // 2 or 3 for the ids 0, 14, 164 and 22.
    NumberFormats formats;
    formats.add_cell_format(0);   // General
    formats.add_cell_format(14);  // the built-in date
    formats.add_cell_format(164); // listed below as a duration
    formats.add_cell_format(22);  // a built-in id the workbook lists a code of its own for
    // Codes arrive after the cell formats that use them and must still apply, so the order of the
    // two kinds of call does not matter here.
    formats.add_code(164, "[h]:mm:ss");
    formats.add_code(22, "0.00");
    EXPECT_EQ(formats.number_text(44198, 0), "44198");
    EXPECT_EQ(formats.number_text(44198, 1), "2021-01-02");
    // 1.5 days × 24 = 36 hours.
    EXPECT_EQ(formats.number_text(1.5, 2), "36:00:00");
    // By itself id 22 is a date with a time; the listed "0.00" turns it into a number. The code
    // settles the form but not the decimals, so the text is 44198.5 and not 44198.50.
    EXPECT_EQ(formats.number_text(44198.5, 3), "44198.5");
    EXPECT_EQ(formats.number_text(44198, 99), "44198"); // no such cell format
    EXPECT_EQ(formats.stored_number_text("44198", 1), "2021-01-02");
    EXPECT_EQ(formats.stored_number_text("4.4198E4", 1), "2021-01-02");
    EXPECT_EQ(formats.stored_number_text("-3", 1), "-3"); // no day: the number stays
    EXPECT_EQ(formats.stored_number_text("n/a", 1), "n/a");
    // Applies to later calls, including those on formats added earlier.
    formats.set_date_system(DateSystem::From1904);
    EXPECT_EQ(formats.number_text(42736, 1), "2021-01-02");
}

} // namespace
} // namespace norva
