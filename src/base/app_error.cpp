/*
 * Sorts SQLite failures into the error kinds the program tells apart, and puts an error into words
 * in two ways: a sentence for the user and a one-line structured form for diagnosis. Both texts
 * come from a visitor with one lambda per kind, so a new alternative in the variant does not
 * compile until each visitor handles it. The sentences leave out the SQLite, system and JSON
 * details, which the structured form carries. Small helpers below do the placeholder filling, path
 * conversion and quoting for them.
 */
#include "base/app_error.hpp"

#include <sqlite3.h>

#include "base/text.hpp"

#include <string>

namespace norva {

namespace {

// Joins the lambdas into one callable, and overload resolution picks the one that takes the active
// alternative. The using declaration is needed because calls to operator() inherited from several
// bases would otherwise be ambiguous.
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };
// Spelled out for clang before 17, which deduces no aggregate's arguments (the fuzz build).
template <class... Ts> overloaded(Ts...) -> overloaded<Ts...>;

// Fill each "{}" of the template with the next argument, in order.
std::string fill(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Placeholders are tested before doubled braces. With "x" as argument, "JsonError {{
        // message: {} }}" becomes "JsonError { message: x }".
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            // A placeholder with no argument left yields nothing, and surplus arguments are
            // ignored. Inserted text goes straight to the output and is not scanned, so a path
            // that contains "{}" stays as it is.
            if (arg != args.end())
                out += *arg++;
            ++i;
        } else if ((pattern[i] == '{' || pattern[i] == '}') && i + 1 < pattern.size() &&
                   pattern[i + 1] == pattern[i]) {
            // A doubled brace gives one brace; the extra step of the index skips its twin so that
            // it is not read again.
            out.push_back(pattern[i]);
            ++i;
        } else {
            // Ordinary characters land here, and so does a single brace that is neither doubled
            // nor part of a placeholder.
            out.push_back(pattern[i]);
        }
    }
    return out;
}

template <typename T> std::string str(const T& v) {
    // Decided at compile time, since std::to_string has no overload for strings and would not
    // compile for them. Numbers, such as codes and versions, take the other branch.
    if constexpr (std::is_convertible_v<T, std::string>)
        return std::string(v);
    else
        return std::to_string(v);
}

template <typename... Args> std::string format(std::string_view pattern, const Args&... args) {
    // The converted strings are temporaries that live until fill returns, which is long enough
    // because it copies them into its result.
    return fill(pattern, {str(args)...});
}

std::string path_text(const std::filesystem::path& p) {
    // Paths are bytes here; what is not valid UTF-8 is shown as U+FFFD.
    return text::encode(text::decode(p.native()));
}

// Quotes and backslashes are escaped; line breaks and other C0 controls are escaped too, so a
// message or path holding one cannot break the one-line form written to stderr.
std::string quote_text(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // controls below, so UTF-8 text would be escaped byte by byte.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20) {
            out += "\\u{";
            if (u >= 0x10)
                out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0F]);
            out.push_back('}');
        } else {
            // Bytes of multi-byte characters pass unchanged, as does 0x7f, which lies outside the
            // C0 range.
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string sqlite_structured(const SqliteError& e) {
    // The outer braces are doubled because the pattern goes through fill; they print as single
    // ones.
    return format("SqliteFailure {{ code: {}, extended_code: {}, message: {} }}", e.code,
                  e.extended_code, quote_text(e.message));
}

std::string os_structured(const OsError& e) {
    return format("Os {{ code: {}, message: {} }}", e.code, quote_text(e.message));
}

std::string json_structured(const JsonError& e) {
    return format("JsonError {{ message: {} }}", quote_text(e.message));
}

} // namespace

AppError database_error(SqliteError e) {
    // The switch looks at the primary code, so callers must put that in `code`: an extended value
    // such as SQLITE_READONLY_DBMOVED there would match no case and end up as a plain Database
    // failure.
    switch (e.code) {
    case SQLITE_READONLY:
        // SQLite reports a moved or replaced file as a variant of READONLY, so only the extended
        // code separates it from a store that may not be written.
        if (e.extended_code == SQLITE_READONLY_DBMOVED)
            return {errors::StoreReplaced{std::move(e)}};
        return {errors::ReadOnlyStore{std::move(e)}};
    case SQLITE_FULL:
        return {errors::StoreFull{std::move(e)}};
    // BUSY is a lock held by another connection, while LOCKED is a conflict inside one connection
    // or a shared cache; both become the same kind.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {errors::StoreBusy{std::move(e)}};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {errors::StoreDamaged{std::move(e)}};
    case SQLITE_CANTOPEN:
        return {errors::CannotOpenFile{std::move(e)}};
    // Constraint violations have to stay in this branch, because is_constraint_violation looks for
    // them in Database alone.
    default:
        return {errors::Database{std::move(e)}};
    }
}

std::string error_message(const AppError& error) {
    // Each lambda names std::string as its return type, since std::visit needs one common type and
    // some of them return bare literals.
    return std::visit(
        overloaded{
            [](const errors::DataDirectoryUnavailable&) -> std::string {
                return "cannot determine a user data directory; set NORVA_DATA_DIR";
            },
            [](const errors::CreateDataDirectory& e) -> std::string {
                return "cannot create data directory " + path_text(e.path);
            },
            [](const errors::UnsupportedSchema& e) -> std::string {
                return format("database schema {} is newer than supported version {}", e.found,
                              e.supported);
            },
            [](const errors::Database&) -> std::string { return "database operation failed"; },
            [](const errors::Validation& e) -> std::string { return validation_message(e.error); },
            [](const errors::Conflict& e) -> std::string {
                return e.text.empty() ? "A project or resource with this name already exists"
                                      : e.text;
            },
            [](const errors::LastProject&) -> std::string {
                return "At least one project must remain";
            },
            [](const errors::FileOperation& e) -> std::string {
                // The operation opens the sentence, so its text has to read well before "failed";
                // the system's reason is left to the structured form.
                return format("{} failed: {}", e.operation, path_text(e.path));
            },
            [](const errors::Json&) -> std::string { return "JSON data is invalid"; },
            [](const errors::ImportTooLarge& e) -> std::string {
                return format("The import exceeds the {} MiB limit", e.maximum_mb);
            },
            [](const errors::UnsupportedImportVersion& e) -> std::string {
                return format("JSON format {} is not supported; this version supports {}", e.found,
                              e.supported);
            },
            [](const errors::InvalidImport& e) -> std::string {
                // The flag is set by as_import_failure. The same refusal of a form shows its text
                // alone, and the refused field's name is not part of the message.
                return e.during_import ? "Import data is invalid: " + e.text : e.text;
            },
            [](const errors::IncompatibleBackup& e) -> std::string {
                return format("Backup schema {} is incompatible with current schema {}", e.found,
                              e.supported);
            },
            [](const errors::InvalidBackup& e) -> std::string {
                return "Backup database is invalid: " + e.text;
            },
            [](const errors::ReadOnlyStore&) -> std::string {
                return "the workspace is read-only; changes cannot be saved";
            },
            [](const errors::StoreFull&) -> std::string {
                return "the disk is full; the change was not saved";
            },
            [](const errors::StoreReplaced&) -> std::string {
                return "the workspace file was moved or replaced while open; the change was not "
                       "saved";
            },
            // These are failures SQLite reports, as `Database` is: its words lead, the cause
            // follows.
            [](const errors::StoreBusy&) -> std::string {
                return "database operation failed: another program is using the workspace "
                       "file; the change was not saved. Try again when it is done";
            },
            [](const errors::StoreDamaged&) -> std::string {
                return "database operation failed: the workspace file is damaged; nothing more "
                       "is written to it. Restore a backup";
            },
            [](const errors::StoreLogLost& e) -> std::string {
                // The cause is set in mid-sentence, so it should be a phrase without a closing
                // full stop.
                return "database operation failed: " + e.cause +
                       "; nothing more is saved. Restart NORVA";
            },
            [](const errors::AlreadyRunning& e) -> std::string {
                return "NORVA is already running on the data folder " + path_text(e.path);
            },
            [](const errors::CannotOpenFile&) -> std::string {
                return "database operation failed: a file could not be created or opened; check "
                       "that its folder exists and may be written";
            },
        },
        error.value);
}

std::string error_structured(const AppError& error) {
    // Each result begins with the name of the error kind, followed by its data, if any, in
    // brackets or braces.
    return std::visit(
        overloaded{
            [](const errors::DataDirectoryUnavailable&) -> std::string {
                return "DataDirectoryUnavailable";
            },
            [](const errors::CreateDataDirectory& e) -> std::string {
                // The path is first made valid UTF-8 and then quoted, so odd bytes and line breaks
                // in a file name cannot spoil the line.
                return format("CreateDataDirectory {{ path: {}, source: {} }}",
                              quote_text(path_text(e.path)), os_structured(e.source));
            },
            [](const errors::UnsupportedSchema& e) -> std::string {
                return format("UnsupportedSchema {{ found: {}, supported: {} }}", e.found,
                              e.supported);
            },
            [](const errors::Database& e) -> std::string {
                return "Database(" + sqlite_structured(e.error) + ")";
            },
            [](const errors::Validation& e) -> std::string {
                return "Validation(" + validation_structured(e.error) + ")";
            },
            [](const errors::Conflict& e) -> std::string {
                // Plain joining does not go through fill, so the braces are single here; doubled
                // ones would be printed twice. An empty text prints the bare name, although the
                // user then sees the name-taken message.
                return e.text.empty() ? "Conflict"
                                      : "Conflict { text: " + quote_text(e.text) + " }";
            },
            [](const errors::LastProject&) -> std::string { return "LastProject"; },
            [](const errors::FileOperation& e) -> std::string {
                return format("FileOperation {{ operation: {}, path: {}, source: {} }}",
                              quote_text(e.operation), quote_text(path_text(e.path)),
                              os_structured(e.source));
            },
            [](const errors::Json& e) -> std::string {
                return "Json(" + json_structured(e.error) + ")";
            },
            [](const errors::ImportTooLarge& e) -> std::string {
                return format("ImportTooLarge {{ maximum_mb: {} }}", e.maximum_mb);
            },
            [](const errors::UnsupportedImportVersion& e) -> std::string {
                return format("UnsupportedImportVersion {{ found: {}, supported: {} }}", e.found,
                              e.supported);
            },
            [](const errors::InvalidImport& e) -> std::string {
                // Neither the import flag nor the field name is printed, so a refusal looks the
                // same here whether or not it was met during an import.
                return "InvalidImport(" + quote_text(e.text) + ")";
            },
            [](const errors::IncompatibleBackup& e) -> std::string {
                return format("IncompatibleBackup {{ found: {}, supported: {} }}", e.found,
                              e.supported);
            },
            [](const errors::InvalidBackup& e) -> std::string {
                return "InvalidBackup(" + quote_text(e.text) + ")";
            },
            [](const errors::ReadOnlyStore& e) -> std::string {
                return "ReadOnlyStore(" + sqlite_structured(e.error) + ")";
            },
            [](const errors::StoreFull& e) -> std::string {
                return "StoreFull(" + sqlite_structured(e.error) + ")";
            },
            [](const errors::StoreReplaced& e) -> std::string {
                return "StoreReplaced(" + sqlite_structured(e.error) + ")";
            },
            [](const errors::StoreBusy& e) -> std::string {
                return "StoreBusy(" + sqlite_structured(e.error) + ")";
            },
            [](const errors::StoreDamaged& e) -> std::string {
                return "StoreDamaged(" + sqlite_structured(e.error) + ")";
            },
            [](const errors::StoreLogLost& e) -> std::string {
                // This kind holds only a cause in words, so unlike its neighbours it has no SQLite
                // codes to print.
                return "StoreLogLost(" + quote_text(e.cause) + ")";
            },
            [](const errors::AlreadyRunning& e) -> std::string {
                return "AlreadyRunning { path: " + quote_text(path_text(e.path)) + " }";
            },
            [](const errors::CannotOpenFile& e) -> std::string {
                return "CannotOpenFile(" + sqlite_structured(e.error) + ")";
            },
        },
        error.value);
}

bool is_constraint_violation(const AppError& error) {
    // The kind must be tested first, because as() throws when the error holds another alternative.
    if (!error.is<errors::Database>())
        return false;
    // Comparing the primary code covers all constraint types alike, unique, foreign key or NOT
    // NULL; a caller that needs to tell them apart has to look at extended_code.
    return error.as<errors::Database>().error.code == SQLITE_CONSTRAINT;
}

} // namespace norva
