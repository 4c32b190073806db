// Custom columns of the servers table and the value-type rules of their values.

#include "servers/servers.hpp"

#include "base/text.hpp"
#include "db/unique_violation.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace norva {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

/// The decimal form a number value may take: an optional sign, digits with an optional
/// decimal point (digits on at least one side), an optional exponent. Anything else, the
/// words for infinity and not-a-number included, is not a number here.
bool is_decimal_form(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponent_digits = 0;
        while (i < s.size() && is_digit(s[i]))
            ++i, ++exponent_digits;
        if (exponent_digits == 0)
            return false;
    }
    return i == s.size();
}

/// Decimal exponent of the leading significant digit of a text in decimal form, saturated
/// far beyond the range of a double. Only its sign is used: it tells an overflow from an
/// underflow when the conversion reports a result out of range.
long long leading_magnitude(std::string_view s) {
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    long long magnitude = 0;
    bool seen = false;
    long long integer_digits = 0;
    while (i < s.size() && is_digit(s[i])) {
        if (seen || s[i] != '0') {
            seen = true;
            if (integer_digits < 100000)
                ++integer_digits;
        }
        ++i;
    }
    if (seen) {
        magnitude = integer_digits - 1;
    } else if (i < s.size() && s[i] == '.') {
        long long zeros = 0;
        for (++i; i < s.size() && s[i] == '0'; ++i)
            if (zeros < 100000)
                ++zeros;
        magnitude = -zeros - 1;
    }
    while (i < s.size() && s[i] != 'e' && s[i] != 'E')
        ++i;
    if (i < s.size()) {
        ++i;
        bool negative = s[i] == '-';
        if (s[i] == '+' || s[i] == '-')
            ++i;
        long long exponent = 0;
        for (; i < s.size(); ++i)
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

/// True when the text reads as a finite double. Locale-independent (no strtod).
bool is_finite_number(std::string_view s) {
    if (!is_decimal_form(s))
        return false;
    std::string_view digits = s;
    if (digits.front() == '+')
        digits.remove_prefix(1); // from_chars takes no plus sign
    double value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                     std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        return leading_magnitude(s) < 0; // too small reads as zero, too large as infinity
    return ec == std::errc() && end == digits.data() + digits.size() && std::isfinite(value);
}

bool is_date_form(std::string_view s) {
    if (s.size() != 10)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool ok = (i == 4 || i == 7) ? s[i] == '-' : is_digit(s[i]);
        if (!ok)
            return false;
    }
    return true;
}

bool suits_type(std::string_view type, std::string_view value) {
    if (type == "text")
        return true;
    if (type == "number")
        return is_finite_number(value);
    if (type == "date")
        return is_date_form(value);
    if (type == "url")
        return value.starts_with("https://") || value.starts_with("http://");
    if (type == "boolean") {
        std::string lower = text::ascii_lower(value);
        return lower == "true" || lower == "false";
    }
    return false;
}

} // namespace

Status validate_custom_value(std::string_view value_type, std::string_view value) {
    std::string trimmed = text::trim(value);
    if (text::char_count(trimmed) > kCustomValueMaxChars)
        return fail(invalid("Custom values must be 2,048 characters or fewer"));
    if (trimmed.empty() || suits_type(value_type, trimmed))
        return {};
    return fail(invalid(trimmed + " is not a valid " + std::string(value_type) + " value"));
}

Result<std::vector<CustomColumn>> list_custom_columns(sql::Db& db) {
    NORVA_TRY(auto stmt, db.prepare("SELECT id, name, value_type, default_value "
                                    "FROM server_custom_columns WHERE hidden_at IS NULL "
                                    "ORDER BY position, id"));
    std::vector<CustomColumn> columns;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return columns;
        columns.push_back({stmt.int64(0), stmt.text(1), stmt.text(2), stmt.text(3)});
    }
}

Result<std::vector<CustomColumn>> list_custom_columns(Store& store) {
    return list_custom_columns(store.db());
}

Result<std::int64_t> save_custom_column(Store& store, std::optional<std::int64_t> id,
                                        std::string_view name, std::string_view value_type,
                                        std::string_view default_value) {
    auto valid_name = validate_name(name, kCustomColumnNameMax, "Column name");
    if (!valid_name)
        return fail(validation_failure(valid_name.error()));
    NORVA_CHECK(validate_custom_value(value_type, default_value));
    std::string trimmed_default = text::trim(default_value);
    sql::Db& db = store.db();

    if (id) {
        // Every value the column already holds must suit the new type, hidden servers'
        // included; blank values suit every type and are not read.
        {
            NORVA_TRY(auto values, db.prepare("SELECT value FROM server_custom_values "
                                              "WHERE column_id = ?1 AND trim(value) <> '' "
                                              "ORDER BY server_id"));
            values.bind_all(*id);
            for (;;) {
                NORVA_TRY(bool row, values.step());
                if (!row)
                    break;
                NORVA_CHECK(validate_custom_value(value_type, values.text(0)));
            }
        }
        NORVA_CHECK(naming_duplicate(db.run("UPDATE server_custom_columns SET name = ?1, "
                                            "value_type = ?2, default_value = ?3, "
                                            "hidden_at = NULL WHERE id = ?4",
                                            *valid_name, value_type, trimmed_default, *id),
                                     "server_custom_columns.name", "A custom field", *valid_name));
        return *id;
    }

    NORVA_TRY(auto count, count_custom_columns(db));
    if (count >= kMaxCustomColumns)
        return fail(invalid("A server table can have at most " + std::to_string(kMaxCustomColumns) +
                            " custom columns"));
    NORVA_CHECK(naming_duplicate(
        db.run("INSERT INTO server_custom_columns (name, value_type, default_value, position) "
               "VALUES (?1, ?2, ?3, "
               "(SELECT COALESCE(MAX(position), -1) + 1 FROM server_custom_columns))",
               *valid_name, value_type, trimmed_default),
        "server_custom_columns.name", "A custom field", *valid_name));
    return db.last_insert_rowid();
}

Result<std::optional<std::int64_t>> find_custom_column_by_name(sql::Db& db, std::string_view name) {
    // The name column is NOCASE, which folds exactly the ASCII letters.
    NORVA_TRY(auto stmt, db.prepare("SELECT id FROM server_custom_columns "
                                    "WHERE name = ?1 COLLATE NOCASE ORDER BY id LIMIT 1"));
    stmt.bind_all(name);
    return stmt.optional_single_int();
}

Result<std::int64_t> count_custom_columns(sql::Db& db) {
    return db.query_int("SELECT count(*) FROM server_custom_columns");
}

} // namespace norva
