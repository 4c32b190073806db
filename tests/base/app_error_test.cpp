/*
 * Holds every listed error to two exact texts: the message from error_message, meant for reading,
 * and the form from error_structured, which keeps the details. One table of cases runs through
 * both functions, with errors built directly or through helpers such as database_error, conflict
 * and invalid. The later tests cover what the table leaves open: escaping, paths that are not
 * valid UTF-8, and which errors count as a constraint violation. The wordings are compared whole,
 * so changing one means changing its case here.
 */
#include "base/app_error.hpp"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace norva {
namespace {

struct RenderCase {
    const char* label;
    // database_error chooses the variant from SQLite's result code: busy and locked become
    // StoreBusy, corrupt and not-a-database become StoreDamaged, a file that cannot be opened
    // becomes CannotOpenFile, and a constraint failure stays a plain Database error.
    // as_import_failure marks a refusal as met during an import and leaves a conflict as it is.
    AppError error;
    // Leaves out the texts of the operating system, of SQLite and of the JSON reader. The import
    // prefix is seen only here: a marked refusal has the same structured form as an unmarked one.
    std::string message;
    // Names the variant and its fields, including what the message hides. An extended SQLite code
    // holds the primary code in its low byte: 2067 is 8 * 256 + 19 and 262 is 1 * 256 + 6. Both
    // codes are printed, even when they are equal.
    std::string structured;
};

// Its code and text must turn up in the structured forms and stay out of the messages.
const OsError kDenied{13, "Permission denied"};

TEST(AppErrorText, EveryVariantRendersItsMessageAndStructuredForm) {
    // Conflict appears with and without a text: without one, a standard sentence is shown and the
    // structured form is the bare name. Validation errors nest, so a site error gives
    // Validation(Site(InvalidUrl)), while a general one such as NameTooLong(48) has no inner
    // group. The last case uses the largest signed 64-bit value, which a narrower integer or a
    // detour through floating point would change.
    const std::vector<RenderCase> cases = {
        {"DataDirectoryUnavailable",
         {errors::DataDirectoryUnavailable{}},
         "cannot determine a user data directory; set NORVA_DATA_DIR",
         "DataDirectoryUnavailable"},
        {"CreateDataDirectory shows only the path but names both fields",
         {errors::CreateDataDirectory{"/data/norva", kDenied}},
         "cannot create data directory /data/norva",
         R"(CreateDataDirectory { path: "/data/norva", source: Os { code: 13, message: "Permission denied" } })"},
        {"UnsupportedSchema",
         {errors::UnsupportedSchema{22, 21}},
         "database schema 22 is newer than supported version 21",
         "UnsupportedSchema { found: 22, supported: 21 }"},
        {"Database hides SQLite's text",
         database_error({SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed"}),
         "database operation failed",
         R"(Database(SqliteFailure { code: 19, extended_code: 2067, message: "UNIQUE constraint failed" }))"},
        {"Validation of a site URL", validation_failure({SiteValidationError::InvalidUrl}),
         "Enter a URL beginning with http:// or https://", "Validation(Site(InvalidUrl))"},
        {"Validation of a too long option label",
         validation_failure({ValidationError::NameTooLong{48}}),
         "Name must be 48 characters or fewer", "Validation(NameTooLong(48))"},
        {"Validation of a server port", validation_failure({ServerValidationError::InvalidPort}),
         "Ports must be numbers from 1 to 65535, separated by commas",
         "Validation(Server(InvalidPort))"},
        {"Conflict",
         {errors::Conflict{}},
         "A project or resource with this name already exists",
         "Conflict"},
        {"Conflict that says what happened",
         conflict("This work item is archived or no longer exists"),
         "This work item is archived or no longer exists",
         R"(Conflict { text: "This work item is archived or no longer exists" })"},
        {"LastProject", {errors::LastProject{}}, "At least one project must remain", "LastProject"},
        {"FileOperation for a failed removal",
         {errors::FileOperation{"remove old backup", "/data/backups/norva-1.db", kDenied}},
         "remove old backup failed: /data/backups/norva-1.db",
         R"(FileOperation { operation: "remove old backup", path: "/data/backups/norva-1.db", source: Os { code: 13, message: "Permission denied" } })"},
        {"Json hides the reader's text", json_failure("unknown key \"x\" at offset 3"),
         "JSON data is invalid", R"(Json(JsonError { message: "unknown key \"x\" at offset 3" }))"},
        {"ImportTooLarge",
         {errors::ImportTooLarge{25}},
         "The import exceeds the 25 MiB limit",
         "ImportTooLarge { maximum_mb: 25 }"},
        {"UnsupportedImportVersion",
         {errors::UnsupportedImportVersion{3, 2}},
         "JSON format 3 is not supported; this version supports 2",
         "UnsupportedImportVersion { found: 3, supported: 2 }"},
        {"a refusal outside an import is its own text alone",
         invalid("Demo workspaces do not create disk backups"),
         "Demo workspaces do not create disk backups",
         R"(InvalidImport("Demo workspaces do not create disk backups"))"},
        {"a refusal met while importing keeps its text behind the prefix",
         as_import_failure(invalid("Row 2: Ports must be numbers")),
         "Import data is invalid: Row 2: Ports must be numbers",
         R"(InvalidImport("Row 2: Ports must be numbers"))"},
        {"an import leaves an error that is not a refusal as it is",
         as_import_failure(conflict("The custom column \"x\" is hidden")),
         "The custom column \"x\" is hidden",
         R"(Conflict { text: "The custom column \"x\" is hidden" })"},
        {"IncompatibleBackup shows the found version first",
         {errors::IncompatibleBackup{20, 21}},
         "Backup schema 20 is incompatible with current schema 21",
         "IncompatibleBackup { found: 20, supported: 21 }"},
        {"InvalidBackup",
         {errors::InvalidBackup{"integrity check failed"}},
         "Backup database is invalid: integrity check failed",
         R"(InvalidBackup("integrity check failed"))"},
        {"a lock another program holds names that program, behind the database words",
         database_error({SQLITE_BUSY, SQLITE_BUSY, "database is locked"}),
         "database operation failed: another program is using the workspace file; the change "
         "was not saved. Try again when it is done",
         R"(StoreBusy(SqliteFailure { code: 5, extended_code: 5, message: "database is locked" }))"},
        {"a table locked by a connection of the same file is the same cause",
         database_error({SQLITE_LOCKED, SQLITE_LOCKED_SHAREDCACHE, "database table is locked"}),
         "database operation failed: another program is using the workspace file; the change "
         "was not saved. Try again when it is done",
         R"(StoreBusy(SqliteFailure { code: 6, extended_code: 262, message: "database table is locked" }))"},
        {"a damaged file",
         database_error({SQLITE_CORRUPT, SQLITE_CORRUPT, "database disk image is malformed"}),
         "database operation failed: the workspace file is damaged; nothing more is written to "
         "it. Restore a backup",
         R"(StoreDamaged(SqliteFailure { code: 11, extended_code: 11, message: "database disk image is malformed" }))"},
        {"a file that is not a database is damaged too",
         database_error({SQLITE_NOTADB, SQLITE_NOTADB, "file is not a database"}),
         "database operation failed: the workspace file is damaged; nothing more is written to "
         "it. Restore a backup",
         R"(StoreDamaged(SqliteFailure { code: 26, extended_code: 26, message: "file is not a database" }))"},
        {"a lost log says what happened to it",
         {errors::StoreLogLost{"another program removed the workspace's log file"}},
         "database operation failed: another program removed the workspace's log file; nothing "
         "more is saved. Restart NORVA",
         R"(StoreLogLost("another program removed the workspace's log file"))"},
        {"a second copy names the folder in use",
         {errors::AlreadyRunning{"/data/norva"}},
         "NORVA is already running on the data folder /data/norva",
         R"(AlreadyRunning { path: "/data/norva" })"},
        {"a file SQLite cannot make points at its folder",
         database_error({SQLITE_CANTOPEN, SQLITE_CANTOPEN, "unable to open database file"}),
         "database operation failed: a file could not be created or opened; check that its "
         "folder exists and may be written",
         R"(CannotOpenFile(SqliteFailure { code: 14, extended_code: 14, message: "unable to open database file" }))"},
        {"negative and 64-bit integers in decimal",
         {errors::UnsupportedSchema{-1, 9223372036854775807}},
         "database schema -1 is newer than supported version 9223372036854775807",
         "UnsupportedSchema { found: -1, supported: 9223372036854775807 }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Neither check is fatal, so one run reports both texts of every case.
        EXPECT_EQ(error_message(c.error), c.message);
        EXPECT_EQ(error_structured(c.error), c.structured);
    }
}

TEST(AppErrorText, StructuredTextsAreEscapedAndStayOnOneLine) {
    // The text mixes a quote, a backslash, a line break, a tab and the control byte 01. The
    // message must return them untouched.
    AppError error = invalid("say \"hi\" \\ then\nnext\tcol\x01");
    EXPECT_EQ(error_message(error), "say \"hi\" \\ then\nnext\tcol\x01");
    EXPECT_EQ(error_structured(error), R"(InvalidImport("say \"hi\" \\ then\nnext\tcol\u{1}"))");

    AppError path = {errors::CreateDataDirectory{"C:\\Users\\a \"b\"", kDenied}};
    EXPECT_EQ(error_message(path), "cannot create data directory C:\\Users\\a \"b\"");
    // Only the path part is searched for: each backslash is doubled and each quote gets one in
    // front, while the message above shows the path as it is.
    EXPECT_NE(error_structured(path).find(R"(path: "C:\\Users\\a \"b\"")"), std::string::npos);
}

TEST(AppErrorText, PathsThatAreNotUnicodeShowReplacementCharacters) {
    // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, so the
    // message stays valid text and the rest of the path stays readable.
    AppError error = {errors::FileOperation{"create directory", "/data/\xFFnorva", kDenied}};
    EXPECT_EQ(error_message(error), "create directory failed: /data/\xEF\xBF\xBDnorva");
}

// The answer depends on the kind of error and SQLite's code, not on wording. A caller can
// therefore tell a broken constraint from a busy file or a general SQL error.
TEST(AppErrorText, ConstraintViolationIsOnlyASqliteConstraintFailure) {
    EXPECT_TRUE(is_constraint_violation(database_error({SQLITE_CONSTRAINT, 2067, "x"})));
    EXPECT_FALSE(is_constraint_violation(database_error({SQLITE_ERROR, SQLITE_ERROR, "x"})));
    EXPECT_FALSE(is_constraint_violation(database_error({SQLITE_BUSY, SQLITE_BUSY, "x"})));
    EXPECT_FALSE(is_constraint_violation({errors::Conflict{}}));
    // The wording is SQLite's own, but the error is a refusal, so matching on text would give the
    // wrong answer.
    EXPECT_FALSE(is_constraint_violation(invalid("UNIQUE constraint failed")));
}

} // namespace
} // namespace norva
