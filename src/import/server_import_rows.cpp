/*
 * Turns one row of an import table into a server ready to store, or into a list of every cell that
 * stops it. The mapping is checked first without the database, then its custom destinations are
 * read from the store once for the whole table. Each row then goes through the reading and field
 * checks, and its custom values may be checked afterwards against their column types and
 * visibility. The two row steps share no state but the check result and the list of mapped
 * columns, which has to be the same list in both because custom values are matched to it by
 * position.
 */
#include "import/server_import_rows.hpp"

#include "base/text.hpp"
#include "servers/servers.hpp"

#include <algorithm>
#include <array>
#include <set>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;

// Fixed kinds may be mapped by one source column only. Skip may repeat freely, and custom
// destinations are compared by id or name instead. A kind added to the enum counts as fixed unless
// it is excluded here.
bool is_fixed(Kind kind) {
    return kind != Kind::Skip && kind != Kind::Existing && kind != Kind::New;
}

/// The fixed fields a row is checked on, in the order of their labels for a default.
enum Field : std::size_t { Name, Tags, IpAddress, Ports, Environment, StatusField, Purpose };
// The Field values index both arrays below and `FieldSources::column`, and they also order the
// problems of defaults. The enum, the count and the arrays must therefore change together and keep
// one order.
constexpr std::size_t kFieldCount = 7;
constexpr std::array<Kind, kFieldCount> kFieldKinds{
    Kind::Name,        Kind::Tags,        Kind::IpAddress, Kind::Ports,
    Kind::Environment, Kind::StatusField, Kind::Purpose};
constexpr std::array<std::string_view, kFieldCount> kDefaultLabels{
    "Default name",        "Default tags",   "Default IP address", "Default ports",
    "Default environment", "Default status", "Default purpose"};

// Folds the validator's detailed errors into the field to replace before the next attempt. An
// error sent to the wrong field would leave the bad value in place, and the same refusal would be
// listed again until the attempts run out.
Field field_of(ServerValidationError error) {
    switch (error) {
    case ServerValidationError::EmptyName:
    case ServerValidationError::NameTooLong:
    case ServerValidationError::NameHasControl:
    case ServerValidationError::NameHasDirectionControl:
    case ServerValidationError::NameHasInvisibleCharacter:
        return Name;
    case ServerValidationError::EmptyTags:
    case ServerValidationError::TagTooLong:
    case ServerValidationError::TooManyTags:
    case ServerValidationError::TagHasDirectionControl:
        return Tags;
    case ServerValidationError::InvalidIpAddress:
        return IpAddress;
    case ServerValidationError::EmptyPorts:
    case ServerValidationError::InvalidPort:
    case ServerValidationError::TooManyPorts:
        return Ports;
    case ServerValidationError::InvalidEnvironment:
    case ServerValidationError::EnvironmentHasDirectionControl:
        return Environment;
    case ServerValidationError::InvalidStatus:
    case ServerValidationError::StatusHasDirectionControl:
        return StatusField;
    case ServerValidationError::PurposeTooLong:
        return Purpose;
    }
    return Name;
}

/// Puts a value that passes its check in place of a refused field, so the validator, which
/// stops at the first failure, can go on to the row's next bad field.
void replace_with_passing(ServerInput& s, Field field) {
    // Name, tags and ports need some text because the validator has errors for empty ones. Purpose
    // has an error only for being too long, so clearing it is enough.
    switch (field) {
    case Name:
        s.name = "-";
        break;
    case Tags:
        s.tags = {"-"};
        break;
    case IpAddress:
        s.ip_address = "127.0.0.1";
        break;
    case Ports:
        s.ports = "22";
        break;
    case Environment:
        s.environment = "-";
        break;
    case StatusField:
        s.status = "-";
        break;
    case Purpose:
        s.purpose.clear();
        break;
    }
}

/// Where each fixed field's value came from: the source column, or none for a default.
struct FieldSources {
    // A mapped column whose cell is empty in this row also counts as none, so a refused default is
    // reported under its default label and not under that column's header.
    std::array<std::optional<std::size_t>, kFieldCount> column;
};

std::string field_value(const ServerInput& s, Field field) {
    switch (field) {
    case Name:
        return s.name;
    case Tags:
        // Joined with a bare comma for display in a problem. The tags text of an accepted row is
        // joined with a comma and a space.
        return text::join(s.tags, ",");
    case IpAddress:
        return s.ip_address;
    case Ports:
        return s.ports;
    case Environment:
        return s.environment;
    case StatusField:
        return s.status;
    case Purpose:
        return s.purpose;
    }
    return {};
}

// A byte of 0x80 or more is only part of a UTF-8 character, so it must not be tested as a code
// point by itself.
bool is_ascii_blank(char c) {
    return static_cast<unsigned char>(c) < 0x80 && text::is_white_space(static_cast<char32_t>(c));
}

/// The cell without blanks at its ends, as `text::trim` gives it. Most cells of a large table
/// begin and end with a character that is no blank, which one look at each end shows; only
/// the others are read through.
std::string trimmed(std::string_view cell) {
    // The empty test comes first because front() and back() need at least one character. "web01"
    // is copied as it stands, while " web01" or a cell with a non-ASCII byte at either end goes to
    // the full trim, since that byte may belong to a wider blank.
    if (!cell.empty() && static_cast<unsigned char>(cell.front()) < 0x80 &&
        static_cast<unsigned char>(cell.back()) < 0x80 && !is_ascii_blank(cell.front()) &&
        !is_ascii_blank(cell.back()))
        return std::string(cell);
    return text::trim(cell);
}

std::string custom_length_message() {
    return "custom values must be 2,048 characters or fewer";
}

} // namespace

Status check_server_import_mapping(const ImportTable& table,
                                   const std::vector<ServerImportTarget>& mapping,
                                   const ServerImportDefaults& defaults) {
    // Later steps use a position in the mapping as an index into the headers, so both must have
    // the same length before anything else is looked at.
    if (mapping.size() != table.headers.size())
        return fail(invalid("Every source column needs a mapping"));
    for (const auto& target : mapping)
        if (is_fixed(target.kind) && count_mapped_targets(mapping, target) > 1)
            return fail(invalid("Each standard server field can only be mapped once"));
    auto mapped = [&](Kind kind) {
        return count_mapped_targets(mapping, ServerImportTarget{kind, 0, {}}) > 0;
    };
    // Only address and ports are demanded here: a missing name falls back to the address and
    // missing tags to "imported". A mapped column is enough at this point even if some of its
    // cells are empty; those rows are judged one by one later.
    if (!mapped(Kind::IpAddress) && text::is_blank(defaults.ip_address))
        return fail(invalid("Map an IP Address column or set a default IP address"));
    if (!mapped(Kind::Ports) && text::is_blank(defaults.ports))
        return fail(invalid("Map a Ports column or set default ports"));
    // The prefixes keep ids and names apart, so column id 7 and a new column named "7" do not
    // collide. New names are compared trimmed and lower-cased: " Rack " and "rack" both give
    // "name:rack", and the second is refused.
    std::set<std::string> keys;
    for (const auto& target : mapping) {
        std::string key;
        if (target.kind == Kind::Existing) {
            key = "id:" + std::to_string(target.column_id);
        } else if (target.kind == Kind::New) {
            std::string name = text::trim(target.column_name);
            std::size_t length = text::char_count(name);
            if (length < 1 || length > kCustomColumnNameMax)
                return fail(invalid("Custom column names must contain 1 to 64 characters"));
            key = "name:" + text::unicode_lower(name);
        } else {
            continue;
        }
        if (!keys.insert(std::move(key)).second)
            return fail(invalid("Each destination column can only be mapped once"));
    }
    return {};
}

Result<std::vector<MappedColumn>>
read_mapped_columns(sql::Db& db, const std::vector<ServerImportTarget>& mapping) {
    // Filled in mapping order. Row checks produce their custom values in this same order, and
    // nothing else links a value to its column.
    std::vector<MappedColumn> out;
    std::int64_t columns_to_create = 0;
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        const auto& target = mapping[i];
        if (target.kind != Kind::Existing && target.kind != Kind::New)
            continue;
        MappedColumn column;
        column.source = i;
        column.created_by_name = target.kind == Kind::New;
        std::optional<std::int64_t> id;
        if (target.kind == Kind::Existing) {
            id = target.column_id;
        } else {
            column.name = text::trim(target.column_name);
            // A New name that already belongs to a column takes over that column's id, type and
            // hidden state. Only a name that finds nothing counts as a column to create.
            NORVA_TRY(id, find_custom_column_by_name(db, column.name));
        }
        if (id) {
            NORVA_TRY(auto stmt, db.prepare("SELECT name, value_type, hidden_at IS NOT NULL "
                                            "FROM server_custom_columns WHERE id = ?1"));
            stmt.bind_all(*id);
            NORVA_TRY(const bool found, stmt.step());
            if (!found)
                return fail(invalid("A mapped custom column no longer exists"));
            column.column_id = *id;
            // A New target keeps the name given in the mapping, so only an Existing target takes
            // the stored one.
            if (column.name.empty())
                column.name = stmt.text(0);
            column.value_type = stmt.text(1);
            column.hidden = stmt.int64(2) != 0;
        } else {
            ++columns_to_create;
        }
        out.push_back(std::move(column));
    }
    // With 3 columns in the store and two New names, one of them already known, the sum tested is
    // 3 + 1. Reaching the limit exactly is allowed.
    NORVA_TRY(const std::int64_t count, count_custom_columns(db));
    if (count + columns_to_create > kMaxCustomColumns)
        return fail(invalid("A server table can have at most " + std::to_string(kMaxCustomColumns) +
                            " custom columns"));
    return out;
}

// Reads the cells, fills the gaps from the defaults, then validates a copy repeatedly to find
// every bad field. The row is set only when the first validation passes and no custom value is too
// long.
ServerRowCheck check_server_row(const ImportTable& table, std::size_t index,
                                const std::vector<ServerImportTarget>& mapping,
                                const std::vector<MappedColumn>& columns,
                                const ServerImportDefaults& defaults) {
    ServerRowCheck check;
    const std::size_t file_row = table.file_row(index);
    ServerInput s;
    FieldSources sources;
    // Problems keyed by source column (defaults after every column), listed in that order.
    std::vector<std::pair<std::size_t, ImportProblem>> ordered;
    for (std::size_t c = 0; c < mapping.size(); ++c) {
        std::string cell = trimmed(table.rows.cell(index, c));
        const auto place = std::ranges::find(kFieldKinds, mapping[c].kind);
        if (place != kFieldKinds.end() && !cell.empty())
            sources.column[static_cast<std::size_t>(place - kFieldKinds.begin())] = c;
        switch (mapping[c].kind) {
        case Kind::Name:
            s.name = std::move(cell);
            break;
        case Kind::IpAddress:
            s.ip_address = std::move(cell);
            break;
        case Kind::Ports:
            s.ports = std::move(cell);
            break;
        case Kind::Environment:
            s.environment = std::move(cell);
            break;
        case Kind::StatusField:
            s.status = std::move(cell);
            break;
        case Kind::Purpose:
            s.purpose = std::move(cell);
            break;
        case Kind::Tags:
            for (auto& piece : text::split(cell, ','))
                s.tags.push_back(std::move(piece));
            break;
        default:
            break;
        }
    }
    std::vector<std::string> custom;
    custom.reserve(columns.size());
    for (const MappedColumn& column : columns) {
        std::string cell = trimmed(table.rows.cell(index, column.source));
        if (text::char_count(cell) > kCustomValueMaxChars) {
            // Custom lengths are tested before the validator runs, so this error becomes the first
            // one even when a fixed field in an earlier column is also bad. The problems list is
            // sorted by column and may start with that field instead.
            if (!check.first_error)
                check.first_error =
                    invalid("Row " + std::to_string(file_row) + ": " + custom_length_message());
            ordered.push_back(
                {column.source, ImportProblem{file_row, table.headers[column.source], cell,
                                              "Custom values must be 2,048 "
                                              "characters or fewer"}});
        }
        // A value that is too long is kept as well, so that positions still match the mapped
        // columns.
        custom.push_back(std::move(cell));
    }
    auto has_tag = [&s] {
        return std::ranges::any_of(s.tags, [](const std::string& t) { return !text::is_blank(t); });
    };
    if (!has_tag()) {
        // A cell such as "," is not empty and was recorded as the source, yet it holds no tag. The
        // source is dropped because the tags now come from the default.
        sources.column[Tags].reset();
        for (auto& piece : text::split(defaults.tags, ','))
            s.tags.push_back(std::move(piece));
        if (!has_tag())
            s.tags.push_back("imported");
    }
    if (s.ip_address.empty())
        s.ip_address = text::trim(defaults.ip_address);
    if (s.ports.empty())
        s.ports = text::trim(defaults.ports);
    // Noted before the name is filled in, since afterwards a default can't be told from a cell's
    // own value.
    const bool default_name = s.name.empty();
    if (s.name.empty())
        s.name = text::trim(defaults.name);
    if (s.name.empty())
        s.name = s.ip_address;
    if (s.environment.empty())
        s.environment = text::trim(defaults.environment);
    if (s.status.empty())
        s.status = text::trim(defaults.status);
    if (s.purpose.empty())
        s.purpose = text::trim(defaults.purpose);

    // Replacements go into this copy, so `s` still holds the refused values that the problems
    // quote.
    ServerInput probe = s;
    // Seven fields can each fail once, and one more pass confirms the rest. With a bad address and
    // a bad port, attempts 0 and 1 report one each and attempt 2 passes. Only attempt 0 may set
    // the row, because later ones validate replaced values.
    for (std::size_t attempt = 0; attempt <= kFieldCount; ++attempt) {
        auto valid = validate_server(probe);
        if (valid) {
            if (attempt == 0 && ordered.empty()) {
                std::string tags = text::join(valid->tags, ", ");
                check.row = PreparedServer{std::move(*valid), std::move(tags), std::move(custom),
                                           default_name};
            }
            break;
        }
        if (!check.first_error)
            check.first_error = server_import_row_error(file_row - 2, valid.error());
        const Field field = field_of(valid.error());
        const auto source = sources.column[field];
        // Defaults sort after every column: with 4 mapped columns, a refused default for ports
        // (field 3) gets the key 4 + 3 = 7.
        ordered.push_back(
            {source.value_or(mapping.size() + field),
             ImportProblem{file_row,
                           source ? table.headers[*source] : std::string(kDefaultLabels[field]),
                           field_value(s, field), server_validation_message(valid.error())}});
        replace_with_passing(probe, field);
    }
    // The custom values were moved away only if the row was set, so they are still whole here.
    if (!check.row)
        check.refused_custom = std::move(custom);
    std::ranges::stable_sort(ordered, {}, &std::pair<std::size_t, ImportProblem>::first);
    for (auto& entry : ordered)
        check.problems.push_back(std::move(entry.second));
    return check;
}

void check_custom_values(ServerRowCheck& check, const ImportTable& table, std::size_t index,
                         const std::vector<MappedColumn>& columns) {
    const std::vector<std::string>& values = check.row ? check.row->custom : check.refused_custom;
    const std::size_t file_row = table.file_row(index);
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        const std::string& value = values[i];
        // Empty values are passed over before visibility is looked at, so a hidden column refuses
        // only the rows that give it a value.
        if (value.empty() || text::char_count(value) > kCustomValueMaxChars)
            continue;
        const MappedColumn& column = columns[i];
        std::optional<AppError> error;
        // Visibility is tested before type, so a value gets one problem at most. A column mapped
        // by name gives a conflict, one mapped by id a misuse error; the listed reason is worded
        // alike for both further down.
        if (column.hidden) {
            error = column.created_by_name
                        ? conflict("The custom column \"" + column.name +
                                   "\" is hidden; show it again before importing into it")
                        : sql::misuse("a mapped custom column is hidden");
        } else if (auto suits = validate_custom_value(column.value_type, value); !suits) {
            error = std::move(suits.error());
        }
        if (!error)
            continue;
        std::string reason = error->is<errors::InvalidImport>()
                                 ? error->as<errors::InvalidImport>().text
                                 : error_message(*error);
        if (column.hidden && !column.created_by_name)
            reason = "The custom column \"" + column.name +
                     "\" is hidden; show it again before importing into it";
        check.problems.push_back(
            ImportProblem{file_row, table.headers[column.source], value, std::move(reason)});
        // Moved only after the reason has been taken from it. An error found earlier by the field
        // checks stays the first one.
        if (!check.first_error)
            check.first_error = std::move(*error);
    }
    // Cleared after the loop because `values` may refer to the list inside the row, which this
    // destroys.
    if (!check.problems.empty())
        check.row.reset();
}

// Compares spelling, not meaning: " 2001:DB8::1 " gives "2001:db8::1", but a longer way of writing
// the same address gives another key.
std::string server_address_key(std::string_view ip) {
    return text::ascii_lower(text::trim_spaces(ip));
}

} // namespace norva
