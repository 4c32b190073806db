/*
 * Writes the rows of an import table to the sites table in one SQL transaction. The column mapping
 * is checked first; each row then becomes a SiteInput, is validated and is looked up by a
 * normalised URL in a map filled once from the database. The steps handed to write_import_rows
 * share that map and the next position by reference, so a site inserted for one row can be found
 * for a later row with the same URL. The commit comes last, after write_import_rows has returned
 * without an error.
 */
#include "import/site_import.hpp"

#include "base/text.hpp"
#include "import/import_problems.hpp"
#include "import/import_rows.hpp"
#include "sites/sites.hpp"

#include <algorithm>
#include <unordered_map>

namespace norva {
namespace {

using Target = SiteImportTarget;

// The sizes must agree because row_input uses an index into `mapping` as the column number of the
// table. Skip is not counted and may repeat: Name, Url, Skip, Skip passes, while Name, Url, Tags,
// Tags is refused.
Status check_mapping(const ImportTable& table, const std::vector<Target>& mapping) {
    if (mapping.size() != table.headers.size())
        return fail(invalid("Every source column needs a mapping"));
    auto count = [&](Target t) { return std::ranges::count(mapping, t); };
    if (count(Target::Name) != 1 || count(Target::Url) != 1)
        return fail(invalid("Map exactly one Name column and one URL column"));
    for (Target t : {Target::Environment, Target::StatusField, Target::Purpose, Target::Tags})
        if (count(t) > 1)
            return fail(invalid("Each site field can only be mapped once"));
    return {};
}

// Expects a mapping that passed check_mapping; with a target mapped twice, the later column would
// overwrite the earlier one. Defaults are filled in after the walk over the columns, so a blank
// cell and a field without a column are treated alike. Name and URL may stay empty here and are
// left to the validation.
SiteInput row_input(const ImportRows& rows, std::size_t row, const std::vector<Target>& mapping,
                    const SiteImportDefaults& defaults) {
    SiteInput s;
    std::string tags;
    for (std::size_t c = 0; c < mapping.size(); ++c) {
        std::string cell = text::trim(rows.cell(row, c));
        switch (mapping[c]) {
        case Target::Name:
            s.name = std::move(cell);
            break;
        case Target::Url:
            s.url = std::move(cell);
            break;
        case Target::Environment:
            s.environment = std::move(cell);
            break;
        case Target::StatusField:
            s.status = std::move(cell);
            break;
        case Target::Purpose:
            s.purpose = std::move(cell);
            break;
        case Target::Tags:
            tags = std::move(cell);
            break;
        case Target::Skip:
            break;
        }
    }
    // Defaults go in untrimmed; the validation trims them.
    if (s.environment.empty())
        s.environment = defaults.environment;
    if (s.status.empty())
        s.status = defaults.status;
    if (s.purpose.empty())
        s.purpose = defaults.purpose;
    if (tags.empty())
        tags = defaults.tags;
    // Splitting comes after the default is chosen, so default tags are cut at commas just as the
    // cell's own tags are.
    s.tags = text::split(tags, ',');
    return s;
}

/// How URLs are compared: blanks removed at the ends, ASCII letters lower-cased.
std::string url_key(std::string_view url) {
    // The map compares keys exactly, so loading, lookup and insertion must all go through this
    // function. "ABC " and "abc" then meet in one entry.
    return text::ascii_lower(text::trim_spaces(url));
}

Result<std::uint64_t> write_sites(Store& store, const ImportTable& table,
                                  const std::vector<SiteImportTarget>& mapping,
                                  const SiteImportDefaults& defaults,
                                  const ImportProgress& progress) {
    NORVA_CHECK(check_mapping(table, mapping));
    sql::Db& db = store.db();
    // Begun before the first query, so the position and the URL map are read in the same
    // transaction that writes the rows. A return before the commit leaves the transaction
    // uncommitted, which is why a refused row also discards the rows before it.
    NORVA_TRY(auto tx, sql::Transaction::begin(db));

    // The next position and the active sites by URL are read once; the rows keep them.
    NORVA_TRY(std::int64_t position,
              db.query_int("SELECT COALESCE(MAX(position), -1) + 1 FROM sites"));
    std::unordered_map<std::string, std::int64_t> active; // the lowest id per URL
    {
        NORVA_TRY(auto stmt, db.prepare("SELECT id, url FROM sites WHERE archived_at IS NULL "
                                        "ORDER BY id"));
        for (;;) {
            NORVA_TRY(bool row, stmt.step());
            if (!row)
                break;
            // emplace leaves an existing key alone. With the rows ordered by id, sites 3 and 8
            // sharing a URL resolve to 3.
            active.emplace(url_key(stmt.text(1)), stmt.int64(0));
        }
    }

    // A validated site with its tags already joined into the text of the tags column, so update
    // and insert store the same form.
    struct Row {
        SiteInput site;
        std::string tags;
    };
    // The steps capture local variables by reference and must not outlive this call.
    ImportRowSteps<Row> steps;
    steps.prepare = [&](std::size_t i) -> Result<std::optional<Row>> {
        auto valid = validate_site(row_input(table.rows, i, mapping, defaults));
        if (!valid)
            return fail(site_import_row_error(i, valid.error()));
        // Join before the next line moves `*valid` away together with its tags.
        std::string tags = text::join(valid->tags, ", ");
        return Row{std::move(*valid), std::move(tags)};
    };
    steps.find = [&](const Row& row) -> std::optional<std::int64_t> {
        auto found = active.find(url_key(row.site.url));
        return found == active.end() ? std::nullopt : std::optional(found->second);
    };
    // The map needs no change when the id came from `find`: the new URL has the same key as the
    // one that led to this site. The site also keeps its position.
    steps.update = [&](std::int64_t id, const Row& row) {
        const SiteInput& s = row.site;
        return db.run("UPDATE sites SET name = ?1, url = ?2, environment = ?3, status = ?4, "
                      "purpose = ?5, tags = ?6, updated_at = CURRENT_TIMESTAMP WHERE id = ?7",
                      s.name, s.url, s.environment, s.status, s.purpose, row.tags, id);
    };
    // Positions count on from the highest one in the table, archived sites included. A highest
    // position of 7 gives 8, 9 and so on; an empty table has no maximum, so COALESCE supplies -1
    // and the first site gets 0.
    steps.insert = [&](const Row& row) -> Result<std::int64_t> {
        const SiteInput& s = row.site;
        NORVA_CHECK(db.run("INSERT INTO sites (name, url, environment, status, purpose, tags, "
                           "position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           s.name, s.url, s.environment, s.status, s.purpose, row.tags,
                           position++));
        const std::int64_t id = db.last_insert_rowid();
        // Makes the new site visible to later rows. If the URL is already in the map, the older id
        // stays.
        active.emplace(url_key(s.url), id);
        return id;
    };
    NORVA_TRY(
        const ImportCounts counts,
        write_import_rows(table.rows.size(), defaults.import_duplicate_policy, progress, steps));
    NORVA_CHECK(tx.commit());
    return counts.written();
}

} // namespace

Result<std::uint64_t> import_sites(Store& store, const ImportTable& table,
                                   const std::vector<SiteImportTarget>& mapping,
                                   const SiteImportDefaults& defaults,
                                   const ImportProgress& progress) {
    return as_import_result(write_sites(store, table, mapping, defaults, progress));
}

} // namespace norva
