/*
 * Turns stored inventory records into the tables, detail rows and labels the Inventory page shows,
 * and keeps that data between refreshes. Loading reads servers, entries, contexts and relations;
 * preparing then derives one row and one search text per entry; the listing filters and sorts by
 * position, without copying rows. The prepared entries must stay parallel to the loaded entries,
 * because the listing uses one index for both. The cache compares the store's change mark with its
 * own to decide between a full read, a relations read and none, and after a save it patches both
 * vectors together.
 */
#include "tables/inventory_page.hpp"

#include "base/json_records.hpp"
#include "base/record_names.hpp"
#include "base/text.hpp"
#include "inventory/details_validation.hpp"
#include "tables/compare.hpp"

#include <algorithm>

namespace norva {

namespace {

constexpr std::string_view kSeparator = "  \u00B7  ";
constexpr std::string_view kBar = "  |  ";

// Both kinds give seven cells with the name first, the hosts second and the tags last, so only the
// four cells between them change meaning with the tab.
std::vector<std::string> table_cells(const InventoryEntry& entry, const std::string& hosts) {
    const Details& d = entry.details;
    if (entry.kind == kDomainKind)
        return {d.name, hosts, d.parent, d.registrar, d.expires, d.cdn, d.tags};
    return {d.name,     hosts,     d.ports,
            d.protocol, d.version, std::string(inventory_service_status(entry)),
            d.tags};
}

std::string subtitle(const InventoryEntry& entry) {
    const Details& d = entry.details;
    std::string line;
    if (entry.kind == kDomainKind) {
        line.reserve(d.parent.size() + d.registrar.size() + d.expires.size() +
                     2 * kSeparator.size());
        line.append(d.parent).append(kSeparator).append(d.registrar).append(kSeparator);
        return line.append(d.expires);
    }
    line.reserve(5 + d.ports.size() + d.protocol.size() + d.version.size() + d.address.size() +
                 3 * kBar.size());
    line.append("Port ").append(d.ports).append(kBar).append(d.protocol).append(kBar);
    return line.append(d.version).append(kBar).append(d.address);
}

std::string context_verification(const AssetContextRecord* record) {
    // Both cases must leave here, because the code below dereferences the optional check time.
    if (!record || !record->verified_at)
        return "Not checked";
    std::string line = record->review_due ? "Review due; last checked" : "Checked";
    line += " " + *record->verified_at;
    if (!record->verified_by.empty())
        line += " by " + record->verified_by;
    return line;
}

// The order of the tests sets the priority: a pending entry shows as pending even when its review
// is also due, and the plain date appears only when neither holds.
std::string entry_verification(const InventoryEntry& entry) {
    if (entry.details.pending_confirmation)
        return "Pending confirmation - review service settings";
    if (entry.review_due)
        return verification_due_label(entry.verified_at);
    return "Last checked " + entry.verified_at.value_or("");
}

// The key pairs the resource type with the id, so a context is found only under the type that
// belongs to the entry's kind. The returned pointer refers into the map and must not outlive the
// element.
const AssetContextRecord* find_context(const AssetContextMap& contexts,
                                       const InventoryEntry& entry) {
    const auto it = contexts.find(AssetContextKey{inventory_resource_type(entry.kind), entry.id});
    return it == contexts.end() ? nullptr : &it->second;
}

InventoryDetailRow detail_row(const InventoryEntry& entry, const HostServerIndex& servers,
                              const AssetContextRecord* record) {
    static const AssetContext kNoContext;
    // The check text is built from what entry_check_record returns for this entry, with an empty
    // record standing in when none is stored, while the contacts below come from the stored record
    // alone.
    const AssetContextRecord check =
        entry_check_record(record ? *record : AssetContextRecord{}, entry);
    InventoryDetailRow row;
    row.servers = host_server_list(entry.host_server_ids, servers);
    row.title = entry.details.name;
    row.detail = format_context_contacts(record ? record->context : kNoContext) + " | " +
                 context_verification(&check) + " | " + entry.details.notes;
    row.subtitle = subtitle(entry);
    row.tags = entry.details.tags;
    row.updated = entry.updated_at;
    row.verification = entry_verification(entry);
    row.id = entry.id;
    row.pending = entry.details.pending_confirmation;
    row.checked = !entry.review_due;
    return row;
}

PreparedInventoryEntry prepare_entry(const InventoryEntry& entry, const HostServerIndex& servers,
                                     const AssetContextMap& contexts) {
    static const AssetContext kNoContext;
    const std::string hosts = text::join(host_server_labels(entry.host_server_ids, servers), ", ");
    const AssetContextRecord* record = find_context(contexts, entry);
    PreparedInventoryEntry prepared{.row = grid_row_from_cells(table_cells(entry, hosts), entry.id),
                                    .search_text = inventory_entry_search_text(
                                        entry, servers, record ? record->context : kNoContext)};
    // Measured once the finished row is in place, since the counts are taken from its cells.
    prepared.cell_chars = inventory_cell_chars(prepared.row);
    return prepared;
}

/// The filtered server's name, with its address where another active server bears the same
/// name (an import can bring two "web-01"), as the window's lists name it.
std::string filter_label(const InventoryPageInput& input,
                         std::span<const HostServer> active_servers) {
    if (input.server_filter == 0)
        return "All servers";
    // Only active servers are searched, so the id of a hidden server ends in the generic "Selected
    // server" label.
    const auto server = std::ranges::find(active_servers, input.server_filter, &HostServer::id);
    if (server == active_servers.end())
        return "Selected server";
    std::vector<NamedRecord> named;
    named.reserve(active_servers.size());
    for (const HostServer& s : active_servers)
        named.push_back(NamedRecord{s.name, s.ip_address});
    // The labels are picked by position, so `named` has to keep the order and length of the active
    // servers: a match on the third server reads label 2.
    return distinct_record_labels(named)[static_cast<std::size_t>(server - active_servers.begin())];
}

} // namespace

Result<InventoryPageData> load_inventory_page(Store& store, const InventoryPageInput& input) {
    InventoryPageData data;
    NORVA_TRY(data.active_servers, list_host_servers(store, false));
    NORVA_TRY(data.hidden_servers, list_host_servers(store, true));
    // The display names come from the servers just read, active ones first.
    std::vector<HostServer> servers = data.active_servers;
    servers.insert(servers.end(), data.hidden_servers.begin(), data.hidden_servers.end());
    // The entries are listed after both server queries because the combined server list is passed
    // in. Each step returns at its first failure, so a partly filled result never reaches the
    // caller.
    NORVA_TRY(data.entries, list_inventory(store, servers));
    NORVA_TRY(data.contexts, list_asset_contexts(store));
    NORVA_TRY(data.relations, list_service_relations(store, input.open_id));
    return data;
}

std::vector<PreparedInventoryEntry> prepare_inventory_entries(const InventoryPageData& data) {
    const HostServerIndex servers(data.active_servers, data.hidden_servers);
    std::vector<PreparedInventoryEntry> prepared;
    prepared.reserve(data.entries.size());
    for (const InventoryEntry& entry : data.entries)
        prepared.push_back(prepare_entry(entry, servers, data.contexts));
    return prepared;
}

// Builds the two orders of the page in one pass: `listed` follows the loaded entries, and `shown`
// is the same set after sorting. Widths are measured over the matching rows only, so they can
// change with the filter or the search.
InventoryListing build_inventory_listing(const InventoryPageData& data,
                                         std::span<const PreparedInventoryEntry> prepared,
                                         const InventoryPageInput& input) {
    const InventorySearch search(input.search);
    InventoryListing listing;
    std::vector<const GridRowData*> rows;
    InventoryCellChars widest{};
    // Taking the smaller size keeps `i` valid in both sequences even if they differ in length.
    const std::size_t count = std::min(data.entries.size(), prepared.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The view test comes first, so the search text is looked at only for entries that the
        // tab, the hidden switch and the server filter let through.
        if (!inventory_entry_in_view(data.entries[i], input.tab_kind, input.show_hidden,
                                     input.server_filter) ||
            !search.matches(prepared[i].search_text))
            continue;
        rows.push_back(&prepared[i].row);
        listing.listed.push_back(i);
        for (std::size_t k = 0; k < kInventoryColumns; ++k)
            widest[k] = std::max(widest[k], prepared[i].cell_chars[k]);
    }
    const bool domains = input.tab_kind == kDomainKind;
    listing.widths = inventory_column_widths(widest, domains);
    listing.shown.reserve(rows.size());
    // The sort returns positions within `rows`, not within the loaded entries, so each goes
    // through `listed`. If entries 0, 2 and 5 match and the sorted order is 2, 0, 1, `shown`
    // becomes 5, 0, 2.
    for (const std::size_t k :
         sorted_row_order(rows, domains ? input.domain_sort_key : input.service_sort_key))
        listing.shown.push_back(listing.listed[k]);
    return listing;
}

std::vector<GridRowData> listing_rows(std::span<const PreparedInventoryEntry> prepared,
                                      const InventoryListing& listing) {
    std::vector<GridRowData> rows;
    rows.reserve(listing.shown.size());
    for (const std::size_t place : listing.shown)
        rows.push_back(prepared[place].row);
    return rows;
}

InventoryPanelView build_inventory_panel(const InventoryPageData& data,
                                         const InventoryPageInput& input) {
    InventoryPanelView panel;
    // When the picker is already filled the optional stays empty, which differs from an empty list
    // of choices.
    if (!input.server_choices_filled)
        panel.server_choices = server_choices(
            data.active_servers, data.hidden_servers,
            find_open_inventory_entry(data.entries, input.open_id), input.server_filter);
    panel.relations = service_relation_rows(data.relations, data.entries);
    panel.server_filter_label = filter_label(input, data.active_servers);
    return panel;
}

InventoryPageView build_inventory_page(const InventoryPageData& data,
                                       const InventoryPageInput& input) {
    const std::vector<PreparedInventoryEntry> prepared = prepare_inventory_entries(data);
    InventoryListing listing = build_inventory_listing(data, prepared, input);
    InventoryPanelView panel = build_inventory_panel(data, input);

    const HostServerIndex servers(data.active_servers, data.hidden_servers);
    InventoryPageView view;
    view.details.reserve(listing.listed.size());
    // The details follow `listed` while the table rows follow `shown`, so the same index in both
    // may mean different entries; the id carried by each ties them together.
    for (const std::size_t place : listing.listed) {
        const InventoryEntry& entry = data.entries[place];
        view.details.push_back(detail_row(entry, servers, find_context(data.contexts, entry)));
    }
    view.widths = listing.widths;
    view.rows = listing_rows(prepared, listing);
    view.server_choices = std::move(panel.server_choices);
    view.service_choices =
        inventory_choices_except_open(data.entries, data.active_servers, input.open_id);
    view.service_labels = choice_labels(view.service_choices);
    view.relations = std::move(panel.relations);
    view.server_filter_label = std::move(panel.server_filter_label);
    return view;
}

// The mark is taken before anything is read. Should a write land during the reading, the stored
// mark is already out of date and the next call reads again.
Status InventoryPageCache::load(Store& store, const InventoryPageInput& input) {
    Result<StoreChangeMark> mark = store.change_mark();
    if (!mark) {
        clear();
        return fail(mark.error());
    }
    if (m_mark != *mark) {
        // Emptied before the read, so a failure leaves no old data behind; the new mark is stored
        // last, once data and prepared entries agree.
        clear();
        Result<InventoryPageData> loaded = load_inventory_page(store, input);
        if (!loaded)
            return fail(loaded.error());
        m_data = std::move(*loaded);
        m_prepared = prepare_inventory_entries(m_data);
        m_relations_of = input.open_id;
        m_mark = *mark;
        return {};
    }
    // The store is unchanged but another entry is open, so the relations alone are replaced and
    // the prepared entries remain valid.
    if (m_relations_of != input.open_id) {
        Result<std::vector<ServiceRelation>> relations =
            list_service_relations(store, input.open_id);
        if (!relations) {
            clear();
            return fail(relations.error());
        }
        m_data.relations = std::move(*relations);
        m_relations_of = input.open_id;
    }
    return {};
}

Status InventoryPageCache::apply_save(Store& store, std::int64_t id, const StoreChangeMark& before,
                                      const StoreChangeMark& after) {
    // An empty mark differs from any real one, so this also covers a cache that holds nothing.
    if (m_mark != before)
        return {};
    // A failure can come after some contexts were already replaced, so the half-updated cache is
    // dropped rather than kept.
    if (Status reloaded = reload_saved_entries(store, id); !reloaded) {
        clear();
        return reloaded;
    }
    // A save refuses to go past the limit, but should the listing hold more anyway, the next
    // load reads it all and refuses it as a whole.
    if (m_data.entries.size() > static_cast<std::size_t>(kInventoryLimit)) {
        clear();
        return {};
    }
    m_mark = after;
    return {};
}

Status InventoryPageCache::reload_saved_entries(Store& store, std::int64_t id) {
    std::vector<HostServer> servers = m_data.active_servers;
    servers.insert(servers.end(), m_data.hidden_servers.begin(), m_data.hidden_servers.end());
    NORVA_TRY(std::vector<InventoryEntry> changed,
              list_entries_changed_by_save(store, id, servers));
    // Contexts are refreshed before any entry is prepared, because the search text is built from
    // them. A context that no longer exists is erased, or the old one would still be found.
    for (const InventoryEntry& entry : changed) {
        AssetContextKey key{inventory_resource_type(entry.kind), entry.id};
        NORVA_TRY(std::optional<AssetContextRecord> context,
                  find_asset_context(store, key.first, key.second));
        if (context)
            m_data.contexts.insert_or_assign(std::move(key), std::move(*context));
        else
            m_data.contexts.erase(key);
    }

    // The entries are kept newest first, as the listing reads them.
    const auto place_of = [this](std::int64_t entry_id) {
        // Gives the entry's position, or where it belongs, in descending id order. With ids 9, 7,
        // 4, both 7 and 8 give position 1, and 2 gives the end.
        return std::ranges::lower_bound(m_data.entries, entry_id, std::ranges::greater{},
                                        &InventoryEntry::id);
    };
    // A saved id missing from the changed entries has left the listing, so its entry is dropped if
    // held.
    if (std::ranges::find(changed, id, &InventoryEntry::id) == changed.end()) {
        const auto gone = place_of(id);
        if (gone != m_data.entries.end() && gone->id == id) {
            // The prepared form goes first: its offset is computed from `gone`, which the erase on
            // the entries invalidates.
            m_prepared.erase(m_prepared.begin() + (gone - m_data.entries.begin()));
            m_data.entries.erase(gone);
        }
    }
    const HostServerIndex index(m_data.active_servers, m_data.hidden_servers);
    for (InventoryEntry& entry : changed) {
        PreparedInventoryEntry prepared = prepare_entry(entry, index, m_data.contexts);
        // Looked up afresh for each entry, since an earlier insertion shifts positions and can
        // invalidate iterators. The same offset serves both vectors, which keeps them parallel.
        const auto place = place_of(entry.id);
        const auto at = m_prepared.begin() + (place - m_data.entries.begin());
        if (place != m_data.entries.end() && place->id == entry.id) {
            *place = std::move(entry);
            *at = std::move(prepared);
        } else {
            m_prepared.insert(at, std::move(prepared));
            m_data.entries.insert(place, std::move(entry));
        }
    }
    return {};
}

// Resetting the mark is what forces the next load to read in full.
void InventoryPageCache::clear() {
    m_mark.reset();
    m_relations_of.reset();
    m_data = {};
    m_prepared.clear();
}

} // namespace norva
