/*
 * Keeps site rows in the sites table: lists them, inserts or updates them, and hides or restores
 * them by setting or clearing archived_at, so no row is deleted here. Whole-site saves and
 * single-cell edits both end in save_site, which validates the input before any SQL runs; a cell
 * edit first reads the stored row and replaces one field. A row's position is set once, on insert,
 * so a restored site returns to its old place in the list.
 */
#include "sites/sites.hpp"

#include "base/text.hpp"

#include <sqlite3.h>

#include <string>

namespace norva {

namespace {

constexpr std::size_t kSiteTagsField = 5;
constexpr const char* kSiteGone = "Site is hidden or no longer exists";

} // namespace

Result<std::vector<SiteRecord>> list_sites(Store& store, bool hidden) {
    // Two texts rather than a bound flag, so each can use sites_active_idx.
    NORVA_TRY(auto stmt,
              store.db().prepare(hidden ? "SELECT id, name, url, environment, status, purpose, "
                                          "tags FROM sites WHERE archived_at IS NOT NULL "
                                          "ORDER BY position, id"
                                        : "SELECT id, name, url, environment, status, purpose, "
                                          "tags FROM sites WHERE archived_at IS NULL "
                                          "ORDER BY position, id"));
    std::vector<SiteRecord> sites;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return sites;
        // Filled by position: the SELECT order must match SiteRecord's members. Five neighbours
        // are all strings, so a swapped pair would still compile.
        sites.push_back({stmt.int64(0), stmt.text(1), stmt.text(2), stmt.text(3), stmt.text(4),
                         stmt.text(5), text::split_tags(stmt.text(6))});
    }
}

Result<std::int64_t> save_site(Store& store, std::optional<std::int64_t> id,
                               const SiteInput& input) {
    auto valid = validate_site(input);
    if (!valid)
        return fail(validation_failure(form_refusal(valid.error(), input.name)));
    const SiteInput& s = *valid;
    // Stored as one text, so tags "a" and "b" become "a, b"; list_sites splits it again.
    std::string tags = text::join(s.tags, ", ");
    sql::Db& db = store.db();

    if (id) {
        NORVA_CHECK(db.run("UPDATE sites SET name = ?1, url = ?2, environment = ?3, status = ?4, "
                           "purpose = ?5, tags = ?6, updated_at = CURRENT_TIMESTAMP "
                           "WHERE id = ?7 AND archived_at IS NULL",
                           s.name, s.url, s.environment, s.status, s.purpose, tags, *id));
        // A site hidden (or gone) meanwhile is left alone, and the editor is told so rather
        // than shown a save that changed nothing.
        if (db.changes() == 0)
            return fail(invalid(kSiteGone));
        return *id;
    }
    // The highest position is taken over hidden sites too, so a new site lands after them as well:
    // a maximum of 7 gives 8, and an empty table gives -1 + 1 = 0.
    NORVA_CHECK(db.run("INSERT INTO sites (name, url, environment, status, purpose, tags, "
                       "position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                       "(SELECT COALESCE(MAX(position), -1) + 1 FROM sites))",
                       s.name, s.url, s.environment, s.status, s.purpose, tags));
    return db.last_insert_rowid();
}

// The archived_at condition keeps the first hiding time when a site is hidden twice.
Status hide_site(Store& store, std::int64_t site_id) {
    return store.db().run("UPDATE sites SET archived_at = CURRENT_TIMESTAMP, "
                          "updated_at = CURRENT_TIMESTAMP WHERE id = ?1 AND archived_at IS NULL",
                          site_id);
}

Status restore_site(Store& store, std::int64_t site_id) {
    return store.db().run("UPDATE sites SET archived_at = NULL, updated_at = CURRENT_TIMESTAMP "
                          "WHERE id = ?1 AND archived_at IS NOT NULL",
                          site_id);
}

// Since the whole site is validated again, an edit can be refused because of a stored field other
// than the one edited.
Status save_site_cell(Store& store, std::int64_t site_id, std::size_t field_index,
                      std::string_view value) {
    SiteInput input;
    {
        // Hidden sites are read as well; the UPDATE in save_site is what refuses them. The
        // enclosing braces end stmt's lifetime before that write to the same table.
        NORVA_TRY(auto stmt, store.db().prepare("SELECT name, url, environment, status, purpose, "
                                                "tags FROM sites WHERE id = ?1"));
        stmt.bind_all(site_id);
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return fail(database_error(SqliteError{SQLITE_DONE, SQLITE_DONE, "no such site"}));
        input = {stmt.text(0), stmt.text(1), stmt.text(2),
                 stmt.text(3), stmt.text(4), split_on_commas(stmt.text(5))};
    }
    // The value goes in as typed: save_site's validator trims it and applies the limits.
    std::string given(value);
    switch (field_index) {
    case 0:
        input.name = given;
        break;
    case 1:
        input.url = given;
        break;
    case 2:
        input.environment = given;
        break;
    case 3:
        input.status = given;
        break;
    case 4:
        input.purpose = given;
        break;
    case kSiteTagsField:
        input.tags = split_on_commas(given);
        break;
    default:
        return fail(invalid("Unknown site column"));
    }
    NORVA_CHECK(save_site(store, site_id, input));
    return {};
}

// For example, "a, b,,c" gives "a", " b", "" and "c".
std::vector<std::string> split_on_commas(std::string_view text) {
    return text::split(text, ',');
}

// Index 0 is reported as "Row 2".
AppError site_import_row_error(std::size_t row_index, SiteValidationError error) {
    return invalid("Row " + std::to_string(static_cast<unsigned long long>(row_index) + 2) + ": " +
                   site_validation_message(error));
}

} // namespace norva
