/*
 * Gathers the page's data through a series of queries on one store and returns it as a single
 * value. Each reader steps its statement row by row, and NORVA_TRY hands the first error straight
 * to the caller, so the partly filled sources are dropped. The links keep their ends as typed
 * references; matching them to listed resources is left to the map's basis.
 */
#include "topology/connections_sources.hpp"

namespace norva {

namespace {

/// The responsibility data of the businesses only: the page shows no other, and a store keeps
/// a record for every inventory entry besides. The review rule is the asset context store's.
Result<AssetContextMap> read_business_contexts(Store& store) {
    // The last column is 1 when a review is due: never verified, verified over 90 days ago, or
    // with a date SQLite cannot read, where the comparison gives NULL and coalesce turns it into
    // 1. A date 10 days old gives 0.
    NORVA_TRY(auto stmt,
              store.db().prepare("SELECT resource_id, data, verified_at, verified_by, "
                                 "(verified_at IS NULL OR coalesce(datetime(verified_at) < "
                                 "datetime('now', '-90 days'), 1)) "
                                 "FROM asset_context WHERE resource_type = 'business'"));
    AssetContextMap contexts;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        // One record that does not parse fails the whole read rather than being skipped.
        NORVA_TRY(AssetContext context, parse_asset_context(stmt.text(1)));
        contexts.insert_or_assign(AssetContextKey{"business", stmt.int64(0)},
                                  AssetContextRecord{std::move(context), stmt.text(3),
                                                     stmt.optional_text(2), stmt.int64(4) != 0});
    }
    return contexts;
}

Result<std::vector<BusinessTableEntry>> read_table_businesses(Store& store, bool hidden) {
    // The IS NOT NULL test yields 0 or 1 and is compared with the bound flag, so false picks the
    // active businesses and true the archived ones. The limit applies after sorting, and the id
    // settles equal names.
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, name, tags, notes FROM businesses "
                                            "WHERE (archived_at IS NOT NULL) = ?1 "
                                            "ORDER BY lower(name), id LIMIT ?2"));
    stmt.bind_all(hidden, kBusinessTableLimit);
    std::vector<BusinessTableEntry> businesses;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        businesses.push_back(
            BusinessTableEntry{stmt.int64(0), stmt.text(1), stmt.text(2), stmt.text(3)});
    }
    return businesses;
}

Result<std::vector<ConnectionLink>> read_links(Store& store) {
    // The count only sizes the reservation; the loop below ends when the rows do.
    NORVA_TRY(const std::int64_t count,
              store.db().query_int("SELECT count(*) FROM resource_links"));
    std::vector<ConnectionLink> links;
    links.reserve(static_cast<std::size_t>(count));
    // The id order carries through to the map's links and the edges drawn from them.
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, source_type, source_id, target_type, "
                                            "target_id, relation_type FROM resource_links "
                                            "ORDER BY id"));
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        const auto source = resource_type_from_word(stmt.text(1));
        const auto target = resource_type_from_word(stmt.text(3));
        const auto relation = link_relation_from_word(stmt.text(5));
        // The table admits only these words; anything else could join nothing drawn.
        if (!source || !target || !relation)
            continue;
        links.push_back(ConnectionLink{
            stmt.int64(0), {*source, stmt.int64(2)}, {*target, stmt.int64(4)}, *relation});
    }
    return links;
}

} // namespace

Result<ConnectionsSources> read_connections_sources(Store& store, bool show_hidden_businesses) {
    ConnectionsSources sources;
    NORVA_TRY(sources.contexts, read_business_contexts(store));
    NORVA_TRY(sources.table_businesses, read_table_businesses(store, show_hidden_businesses));
    NORVA_TRY(LinkableSources linkable, read_linkable_sources(store));
    // Copied before the next line moves `linkable` away; in the other order the filter's choices
    // would come from a moved-from value.
    sources.businesses = linkable.businesses;
    sources.resources = build_linkable_resources(std::move(linkable));
    NORVA_TRY(sources.links, read_links(store));
    return sources;
}

} // namespace norva
