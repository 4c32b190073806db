/*
 * Turns the responsibility data a form gives into one stored row per resource, and back into
 * records that say whether a review is due. Saving trims and checks the fields, compares them with
 * the stored row, writes that row and then, if something changed or was checked, the inventory
 * mirror and the history line. These are separate statements, so a failure part-way is undone only
 * by the caller's transaction. The readers share one row decoder, which ties the column order of
 * their SELECTs to it.
 */
#include "asset_context/asset_context.hpp"

#include "base/text.hpp"
#include "base/validation.hpp"
#include "base/validation_error.hpp"

#include <cstddef>
#include <utility>

namespace norva {

namespace {

constexpr std::string_view kSingleLineMessage =
    "Contact, environment and source must be single-line text of at most 512 characters";
constexpr std::string_view kStateMessage = "Select a documentation availability";
constexpr std::string_view kCheckedByMessage =
    "Checked by must be single-line text of at most 160 characters";
constexpr std::string_view kSchemeMessage = "Documentation must begin with https:// or http://";
constexpr std::string_view kUrlMessage =
    "Use a documentation URL without embedded credentials or spaces";

// The first two limits count characters and the last counts bytes, so 512 accented letters still
// fit although they take more than 512 bytes.
constexpr std::size_t kContextTextMax = 512;
constexpr std::size_t kCheckedByMax = 160;
constexpr std::size_t kUrlMaxBytes = 2048;

// A stamp SQLite cannot read as a date-time is treated as no check at all, so it is due.
constexpr std::string_view kReviewDueExpression =
    "(verified_at IS NULL OR coalesce(datetime(verified_at) < datetime('now', '-90 days'), 1))";

bool is_single_line(std::string_view s) {
    return !text::has_control(s);
}

/// Fill a record from a row whose columns from `first` are data, verified_at, verified_by and
/// the review-due flag.
Result<AssetContextRecord> read_record(const sql::Stmt& stmt, int first) {
    NORVA_TRY(AssetContext context, parse_asset_context(stmt.text(first)));
    // The record's member order is not the column order: the name sits at first + 2 and the time
    // at first + 1. Reordering either side means changing these offsets.
    return AssetContextRecord{std::move(context), stmt.text(first + 2),
                              stmt.optional_text(first + 1), stmt.int64(first + 3) != 0};
}

// These types also have a row in operational_inventory, whose own check date save_asset_context
// keeps in step.
bool is_inventory_type(std::string_view resource_type) {
    return resource_type == "service" || resource_type == "domain";
}

} // namespace

Result<std::optional<AssetContextRecord>>
find_asset_context(Store& store, std::string_view resource_type, std::int64_t resource_id) {
    // The columns must stay in the order read_record expects from index 0. Only the constant due
    // expression is pasted into the text; the type and id are bound.
    NORVA_TRY(auto stmt, store.db().prepare(std::string("SELECT data, verified_at, verified_by, ") +
                                            std::string(kReviewDueExpression) +
                                            " FROM asset_context WHERE resource_type = ?1 AND "
                                            "resource_id = ?2"));
    stmt.bind_all(resource_type, resource_id);
    NORVA_TRY(const bool found, stmt.step());
    // A missing row is a success with an empty optional, so callers can tell it from a failed
    // read.
    if (!found)
        return std::optional<AssetContextRecord>{};
    NORVA_TRY(AssetContextRecord record, read_record(stmt, 0));
    return std::optional<AssetContextRecord>{std::move(record)};
}

Result<AssetContextRecord> load_asset_context(Store& store, std::string_view resource_type,
                                              std::int64_t resource_id) {
    NORVA_TRY(std::optional<AssetContextRecord> record,
              find_asset_context(store, resource_type, resource_id));
    // The default record has review_due false, whereas a stored row that was never checked comes
    // back as due.
    return std::move(record).value_or(AssetContextRecord{});
}

Result<AssetContextMap> list_asset_contexts(Store& store) {
    // The two key columns come first here, so the record's data starts at column 2.
    NORVA_TRY(auto stmt, store.db().prepare(
                             std::string("SELECT resource_type, resource_id, data, verified_at, "
                                         "verified_by, ") +
                             std::string(kReviewDueExpression) + " FROM asset_context"));
    AssetContextMap contexts;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        NORVA_TRY(AssetContextRecord record, read_record(stmt, 2));
        // The save's ON CONFLICT clause needs (type, id) to be unique, so no row replaces another
        // here.
        contexts.insert_or_assign(AssetContextKey{stmt.text(0), stmt.int64(1)}, std::move(record));
    }
    return contexts;
}

// The checks run in a fixed order and the first failure is returned, so a record with several
// faults reports just one. Lengths of the four text fields are taken after trimming: "  Ann "
// counts as three characters.
Result<AssetContext> validate_asset_context(const ResponsibilityRecord& record) {
    AssetContext context;
    context.owner = text::trim(record.owner);
    context.backup_contact = text::trim(record.backup_contact);
    context.environment = text::trim(record.environment);
    context.source = text::trim(record.source);
    // Held apart from the context until the state is known: with a state other than 3 the link is
    // dropped without being checked, so a leftover bad link does not block the save.
    std::string documentation = text::trim(record.documentation);

    for (const std::string* field :
         {&context.owner, &context.backup_contact, &context.environment, &context.source})
        if (text::char_count(*field) > kContextTextMax || !is_single_line(*field))
            return fail(invalid(std::string(kSingleLineMessage)));
    // Each shows on one line as typed: one that changes the text direction would show as
    // another.
    for (const auto& [field, label] : {std::pair{&context.owner, "Technical contact"},
                                       std::pair{&context.backup_contact, "Backup contact"},
                                       std::pair{&context.environment, "Environment"},
                                       std::pair{&context.source, "Information source"}})
        if (text::has_direction_control(*field))
            return fail(invalid(direction_control_message(label)));

    // Taken as unsigned, so a negative state is refused with the too-large ones.
    if (static_cast<std::uint32_t>(record.documentation_state) >
        static_cast<std::uint32_t>(kDocumentationLinkAvailable))
        return fail(invalid(std::string(kStateMessage)));
    // The state is 0 to 3 from here on; -1, for example, became 4294967295 in the cast above and
    // was refused.
    context.documentation_state = record.documentation_state;
    if (record.documentation_state == kDocumentationLinkAvailable) {
        // State 3 requires a link: an empty one fails here.
        NORVA_CHECK(validate_documentation_url(documentation));
        context.documentation = std::move(documentation);
    }

    // The name is only stored with a check; left over in a hidden field it blocks nothing.
    if (record.checked &&
        (text::char_count(record.checked_by) > kCheckedByMax || !is_single_line(record.checked_by)))
        return fail(invalid(std::string(kCheckedByMessage)));
    if (record.checked && text::has_direction_control(record.checked_by))
        return fail(invalid(direction_control_message("Checked by")));
    return context;
}

Status validate_documentation_url(std::string_view url) {
    const std::optional<std::string_view> after_scheme = after_http_scheme(url);
    if (!after_scheme)
        return fail(invalid(std::string(kSchemeMessage)));
    // The host runs to the first slash, question mark or hash, or to the end if there is none. So
    // an @ in "host/a@b" is accepted, being in the path, while "a@host/b" is refused.
    const std::string_view rest = *after_scheme;

    // "user:secret@host" would hand credentials to whoever opens the link.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.find('@') != std::string_view::npos)
        return fail(invalid(std::string(kUrlMessage)));

    // The scheme counts towards the limit: 2048 bytes in total pass, 2049 do not.
    if (url.size() > kUrlMaxBytes)
        return fail(invalid(std::string(kUrlMessage)));
    // Decoding first lets white space outside ASCII be tested as whole characters instead of
    // single bytes. Browsers read a backslash in such links as a slash, which would move the end
    // of the host found above.
    for (const char32_t c : text::decode(url))
        if (text::is_white_space(c) || text::is_control(c) || c == U'\\')
            return fail(invalid(std::string(kUrlMessage)));
    return {};
}

Status save_asset_context(sql::Db& db, std::string_view resource_type, std::int64_t resource_id,
                          const std::optional<ResponsibilityRecord>& record) {
    if (!record)
        return {};
    // Validation comes before any SQL, so a refused record leaves the database untouched.
    NORVA_TRY(const AssetContext context, validate_asset_context(*record));
    const std::string data = serialize_asset_context(context);

    // Stays empty when there is no row, so a first save of an all-empty record counts as
    // unchanged; it still inserts a row, but writes no history unless checked.
    AssetContext current;
    {
        NORVA_TRY(auto stmt, db.prepare("SELECT data FROM asset_context "
                                        "WHERE resource_type = ?1 AND resource_id = ?2"));
        NORVA_TRY(const auto stored,
                  stmt.bind_all(resource_type, resource_id).optional_single_text());
        if (stored) {
            // Stored JSON that cannot be parsed fails the save instead of being overwritten.
            NORVA_TRY(current, parse_asset_context(*stored));
        }
    }

    // Parsed values are compared, not JSON text, and this must use the row as it was before the
    // write below. When both flags are set, the check wins in the CASE order.
    const bool changed = context != current;
    const bool checked = record->checked;
    const std::string checker = text::trim(record->checked_by);

    // A check stamps time and name; a change without a check withdraws the earlier check;
    // an unchanged, unchecked save keeps whatever verification the row had.
    NORVA_CHECK(db.run(
        "INSERT INTO asset_context (resource_type, resource_id, data, verified_at, verified_by) "
        "VALUES (?1, ?2, ?3, CASE WHEN ?4 THEN datetime('now') END, "
        "CASE WHEN ?4 THEN ?5 ELSE '' END) "
        "ON CONFLICT (resource_type, resource_id) DO UPDATE SET data = excluded.data, "
        "verified_at = CASE WHEN ?4 THEN datetime('now') WHEN ?6 THEN NULL ELSE verified_at END, "
        "verified_by = CASE WHEN ?4 THEN ?5 WHEN ?6 THEN '' ELSE verified_by END",
        resource_type, resource_id, data, checked, checker, changed));

    // The row has been written by now with its verification kept, so there is nothing to mirror or
    // to log.
    if (!changed && !checked)
        return {};

    // The CASE has no ELSE, so a change without a check sets the inventory date to NULL, just as
    // it withdraws the check in the context row.
    if (is_inventory_type(resource_type))
        NORVA_CHECK(db.run("UPDATE operational_inventory SET verified_at = "
                           "CASE WHEN ?1 THEN date('now') END WHERE id = ?2",
                           checked, resource_id));

    const char* summary =
        checked ? "Maintenance context checked" : "Maintenance context updated; check required";
    return db.run("INSERT INTO resource_history (resource_type, resource_id, action, summary) "
                  "VALUES (?1, ?2, 'updated', ?3)",
                  resource_type, resource_id, summary);
}

// Empty optional parts vanish with their separator: no owner, backup "Bo" and environment "prod"
// give "Contact: Not recorded | Backup: Bo | prod".
std::string format_context_contacts(const AssetContext& context) {
    std::string line = "Contact: ";
    line += context.owner.empty() ? "Not recorded" : context.owner;
    if (!context.backup_contact.empty())
        line += " | Backup: " + context.backup_contact;
    if (!context.environment.empty())
        line += " | " + context.environment;
    return line;
}

// Built on the display line, so its fixed words can be found too: "not recorded" matches contexts
// without an owner. A query must be lowered as well to match.
std::string build_context_search_text(const AssetContext& context) {
    return text::unicode_lower(format_context_contacts(context) + " " + context.source + " " +
                               context.documentation);
}

} // namespace norva
