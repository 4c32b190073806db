/*
 * Builds display texts, view filters and picker choices from entries and servers already in
 * memory; nothing here touches the store. The host texts start from a `HostServerIndex`, which
 * resolves an entry's host ids to servers, and `host_texts` turns each id into a string. For
 * searching, those strings are joined into the entry's lower-cased search text, which
 * `InventorySearch` then scans for the equally lower-cased query. The index and the entry lookup
 * hand out pointers into the caller's spans, so the servers and entries must stay in place while
 * the results are used.
 */
#include "inventory/inventory_labels.hpp"

#include "base/record_names.hpp"
#include "base/text.hpp"

#include <algorithm>

namespace norva {

namespace {

constexpr std::string_view kMissingServer = "Missing server";

// Gives exactly one text per id, in the order of `ids`, so a result position maps back to its id.
// The active map is asked first, so an id present in both maps reads as active. `active_text`
// formats only that case; the other two texts are the same for every caller.
template <typename Active>
std::vector<std::string> host_texts(std::span<const std::int64_t> ids,
                                    const HostServerIndex& servers, Active active_text) {
    std::vector<std::string> texts;
    texts.reserve(ids.size());
    for (const std::int64_t id : ids) {
        if (const HostServer* server = servers.active(id))
            texts.push_back(active_text(*server));
        else if (const HostServer* gone = servers.hidden(id))
            texts.push_back(gone->name + " [hidden]");
        else
            texts.emplace_back(kMissingServer);
    }
    return texts;
}

// A null entry hosts nothing, which lets `server_choices` ask about hidden servers without
// checking for an open entry first.
bool hosts(const InventoryEntry* entry, std::int64_t server_id) {
    return entry &&
           std::ranges::find(entry->host_server_ids, server_id) != entry->host_server_ids.end();
}

} // namespace

HostServerIndex::HostServerIndex(std::span<const HostServer> active,
                                 std::span<const HostServer> hidden) {
    // The first server of an id wins, as a search from the front of the list would find it.
    for (const HostServer& server : active)
        m_active.emplace(server.id, &server);
    for (const HostServer& server : hidden)
        m_hidden.emplace(server.id, &server);
}

const HostServer* HostServerIndex::active(std::int64_t id) const {
    const auto it = m_active.find(id);
    return it == m_active.end() ? nullptr : it->second;
}

const HostServer* HostServerIndex::hidden(std::int64_t id) const {
    const auto it = m_hidden.find(id);
    return it == m_hidden.end() ? nullptr : it->second;
}

std::vector<std::string> host_server_labels(std::span<const std::int64_t> ids,
                                            const HostServerIndex& servers) {
    return host_texts(ids, servers,
                      [](const HostServer& s) { return s.name + " (" + s.ip_address + ")"; });
}

std::string inventory_entry_search_text(const InventoryEntry& entry, const HostServerIndex& servers,
                                        const AssetContext& context) {
    return inventory_search_text(
        entry, text::join(host_server_labels(entry.host_server_ids, servers), ", "), context);
}

// Trimming leaves an all-blank input empty, and `matches` treats an empty query as a match for
// everything.
InventorySearch::InventorySearch(std::string_view typed)
    : m_query(text::lower_for_search(text::trim(typed))) {}

// Expects a text that is already lower-cased, as `inventory_entry_search_text` returns it. The
// query is one contiguous substring, so "web prod" does not find "prod web".
bool InventorySearch::matches(std::string_view search_text) const {
    return m_query.empty() || search_text.find(m_query) != std::string_view::npos;
}

bool inventory_entry_in_view(const InventoryEntry& entry, std::int32_t kind, bool show_hidden,
                             std::int64_t server_id) {
    // `show_hidden` picks one state rather than widening the list: when true, only hidden entries
    // pass.
    if (entry.kind != kind || entry.hidden != show_hidden)
        return false;
    return server_id == 0 ||
           std::ranges::find(entry.host_server_ids, server_id) != entry.host_server_ids.end();
}

std::vector<std::string> host_server_list(std::span<const std::int64_t> ids,
                                          const HostServerIndex& servers) {
    return host_texts(ids, servers,
                      [](const HostServer& s) { return s.name + " \u00B7 " + s.ip_address; });
}

AssetContextRecord entry_check_record(AssetContextRecord record, const InventoryEntry& entry) {
    if (record.verified_at || !entry.verified_at)
        return record;
    // The date and `review_due` move together because the entry's flag was computed from its own
    // `verified_at`. The name is cleared so that nobody is shown as the author of a check taken
    // from the entry.
    record.verified_at = entry.verified_at;
    record.verified_by.clear();
    record.review_due = entry.review_due;
    return record;
}

// The caller decides that a check is due; the date is only inserted as text and never compared.
std::string verification_due_label(const std::optional<std::string>& date) {
    return date ? "Last checked " + *date + " \u00B7 due" : "Not verified \u00B7 due";
}

std::vector<InventoryChoice> server_choices(std::span<const HostServer> active,
                                            std::span<const HostServer> hidden,
                                            const InventoryEntry* open_entry,
                                            std::int64_t server_filter) {
    std::vector<InventoryChoice> choices;
    choices.reserve(active.size());
    for (const HostServer& server : active)
        choices.push_back(InventoryChoice{server.name + " (" + server.ip_address + ")", server.id,
                                          open_entry ? hosts(open_entry, server.id)
                                                     : server.id == server_filter});
    // With no entry open this loop adds nothing, so a `server_filter` naming a hidden server
    // leaves every choice unselected.
    for (const HostServer& server : hidden)
        if (hosts(open_entry, server.id))
            choices.push_back(InventoryChoice{server.name + " (" + server.ip_address + ") [hidden]",
                                              server.id, true});
    return choices;
}

const InventoryEntry* find_open_inventory_entry(std::span<const InventoryEntry> entries,
                                                std::int64_t open_id) {
    // The result points into `entries` and is valid only while that storage is unchanged.
    const auto it = std::ranges::find(entries, open_id, &InventoryEntry::id);
    return it == entries.end() ? nullptr : &*it;
}

std::vector<InventoryChoice>
inventory_choices_except_open(std::span<const InventoryEntry> entries,
                              std::span<const HostServer> active_servers, std::int64_t open_id) {
    // With no hidden servers in the index, a hidden host looks up as null and is passed over
    // below.
    const HostServerIndex servers(active_servers, {});
    std::vector<NamedRecord> named;
    std::vector<InventoryChoice> choices;
    for (const InventoryEntry& entry : entries) {
        if (entry.kind != 0 || entry.hidden || entry.id == open_id)
            continue;
        std::string_view detail = entry.details.address;
        // Runs only while `detail` is blank, so a service's own address wins. With a blank address
        // and hosts 4 (hidden) and 7 (active), 4 is skipped and 7's address is taken; if no host
        // supplies one, `detail` stays blank.
        for (auto host = entry.host_server_ids.begin();
             text::is_blank(detail) && host != entry.host_server_ids.end(); ++host)
            if (const HostServer* server = servers.active(*host))
                detail = server->ip_address;
        named.push_back({entry.details.name, detail});
        choices.push_back(InventoryChoice{{}, entry.id, false});
    }
    // `named` and `choices` grow in step, and the labels are matched to choices by index, so
    // filtering one list without the other would put names on the wrong ids.
    std::vector<std::string> labels = distinct_record_labels(named);
    for (std::size_t i = 0; i < choices.size(); ++i)
        choices[i].label = std::move(labels[i]);
    return choices;
}

// Position i here is `choices[i]`, so a picked index leads back to its id.
std::vector<std::string> choice_labels(std::span<const InventoryChoice> choices) {
    std::vector<std::string> labels;
    labels.reserve(choices.size());
    for (const InventoryChoice& choice : choices)
        labels.push_back(choice.label);
    return labels;
}

} // namespace norva
