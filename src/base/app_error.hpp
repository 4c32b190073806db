#pragma once

#include "base/validation_error.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace norva {

/// A failure reported by SQLite (or by our thin layer over it, which uses the same shape).
struct SqliteError {
    int code = 0;          ///< primary result code (SQLITE_ERROR, SQLITE_CONSTRAINT, ...)
    int extended_code = 0; ///< extended result code, where SQLite gave one
    std::string message;   ///< SQLite's own text, for diagnostics only
};

/// An operating-system failure (directory creation, file removal).
struct OsError {
    int code = 0;
    std::string message;
    [[nodiscard]] static OsError from(const std::error_code& ec) {
        return {ec.value(), ec.message()};
    }
};

/// A JSON reader or writer failure.
struct JsonError {
    std::string message;
};

namespace errors {
struct DataDirectoryUnavailable {};
struct CreateDataDirectory {
    std::filesystem::path path;
    OsError source;
};
struct UnsupportedSchema {
    std::int64_t found;
    std::int64_t supported;
};
struct Database {
    SqliteError error;
};
struct Validation {
    ValidationError error;
};
/// A refusal because the record is in another state than the request assumes (a name taken,
/// a record archived or gone). `text` says what happened; empty gives the name-taken message.
struct Conflict {
    std::string text;
};
struct LastProject {};
struct FileOperation {
    std::string operation;
    std::filesystem::path path;
    OsError source;
};
struct Json {
    JsonError error;
};
struct ImportTooLarge {
    std::uint64_t maximum_mb;
};
struct UnsupportedImportVersion {
    std::uint32_t found;
    std::uint32_t supported;
};
/// A refusal of what the user gave: a record, a port, a relation, an account, or a row or the
/// mapping of an import. `text` says what is wrong; only a refusal met while importing is
/// shown behind the import's prefix, since elsewhere nothing is being imported. `field` names
/// the record's field refused ("name", "ports", "expires"), where one is; a form marks it.
struct InvalidImport {
    std::string text;
    bool during_import = false;
    std::string field;
};
struct IncompatibleBackup {
    std::int64_t found;
    std::int64_t supported;
};
struct InvalidBackup {
    std::string text;
};
/// SQLite refused a write because the store's file or folder may not be written.
struct ReadOnlyStore {
    SqliteError error;
};
/// SQLite could not write because the disk (or the store's size limit) is full; the write was
/// rolled back whole.
struct StoreFull {
    SqliteError error;
};
/// The open store's file was renamed, deleted or replaced by another program: what would be
/// written now would not reach the file at the store's path, so the write was refused.
struct StoreReplaced {
    SqliteError error;
};
/// Another program (or another connection) holds a lock on the store past the short wait a
/// write is given: the write was rolled back whole and may be made again once it lets go.
struct StoreBusy {
    SqliteError error;
};
/// SQLite found the store's file damaged (or not a database at all): nothing more is written
/// to it, so what is still whole stays as it is for a restore or a repair.
struct StoreDamaged {
    SqliteError error;
};
/// The saves could no longer be made to last: the store's write-ahead log was removed,
/// replaced or cut short by another program, or the disk refused to sync it. `cause` says
/// which; nothing more is written, so no more saves are lost.
struct StoreLogLost {
    std::string cause;
};
/// Another copy of the program already uses the data folder at `path`.
struct AlreadyRunning {
    std::filesystem::path path;
};
/// SQLite could not create or open a file it needed (a backup's copy, the store's journal):
/// most often its folder is missing or may not be written.
struct CannotOpenFile {
    SqliteError error;
};
} // namespace errors

/// The one error type of the store layer. The variant order is part of the contract.
struct AppError {
    using Value =
        std::variant<errors::DataDirectoryUnavailable, errors::CreateDataDirectory,
                     errors::UnsupportedSchema, errors::Database, errors::Validation,
                     errors::Conflict, errors::LastProject, errors::FileOperation, errors::Json,
                     errors::ImportTooLarge, errors::UnsupportedImportVersion,
                     errors::InvalidImport, errors::IncompatibleBackup, errors::InvalidBackup,
                     errors::ReadOnlyStore, errors::StoreFull, errors::StoreReplaced,
                     errors::StoreBusy, errors::StoreDamaged, errors::StoreLogLost,
                     errors::AlreadyRunning, errors::CannotOpenFile>;
    Value value;

    template <typename T> [[nodiscard]] bool is() const { return std::holds_alternative<T>(value); }
    template <typename T> [[nodiscard]] const T& as() const { return std::get<T>(value); }
};

template <typename T> using Result = std::expected<T, AppError>;
using Status = std::expected<void, AppError>;

// Constructors for the common cases, so call sites read as the failure they report.
/// A failure SQLite reported: a read-only store, a full disk, a replaced file, a lock held by
/// another program, a damaged file and a file that cannot be opened get their own kind, so the
/// user learns the cause; everything else is a `Database` failure.
[[nodiscard]] AppError database_error(SqliteError e);
[[nodiscard]] inline AppError invalid(std::string text) {
    return {errors::InvalidImport{std::move(text), false, {}}};
}
/// A refusal of one field of a record (`field`, as `InvalidImport` names it).
[[nodiscard]] inline AppError invalid_field(std::string text, std::string field) {
    return {errors::InvalidImport{std::move(text), false, std::move(field)}};
}
/// The error as an import reports it: a refusal is marked as met during the import, so its
/// message carries the import's prefix; every other error is returned as it is.
[[nodiscard]] inline AppError as_import_failure(AppError error) {
    if (auto* refusal = std::get_if<errors::InvalidImport>(&error.value))
        refusal->during_import = true;
    return error;
}
[[nodiscard]] inline AppError conflict(std::string text = {}) {
    return {errors::Conflict{std::move(text)}};
}
[[nodiscard]] inline AppError validation_failure(ValidationError e) {
    return {errors::Validation{e}};
}
[[nodiscard]] inline AppError json_failure(std::string message) {
    return {errors::Json{JsonError{std::move(message)}}};
}
[[nodiscard]] inline std::unexpected<AppError> fail(AppError e) {
    return std::unexpected(std::move(e));
}

/// The user message of an error: what the status line shows. Never contains the SQLite,
/// operating-system or JSON detail.
[[nodiscard]] std::string error_message(const AppError& error);

/// The one-line structured form written to stderr after "Error: " when start-up fails.
[[nodiscard]] std::string error_structured(const AppError& error);

/// True for a failure that SQLite reported as a constraint violation.
[[nodiscard]] bool is_constraint_violation(const AppError& error);

} // namespace norva
