#include "tables/server_search.hpp"

#include "base/text.hpp"
#include "tables/compare.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_set>

namespace norva {

ServerQuery prepare_server_query(const ServerListState& state) {
    return ServerQuery{text::trim(state.tag_filter),
                       text::lower_for_search(text::trim(state.search))};
}

std::string server_context_search_text(const AssetContext& context) {
    // Only what was recorded: the contacts line's labels and its "Not recorded" stand-in would
    // let "contact" or "recorded" find every server that has responsibility data. A line break
    // between the values keeps a search from matching across two of them.
    std::string joined;
    for (const std::string* value : {&context.owner, &context.backup_contact, &context.environment,
                                     &context.source, &context.documentation}) {
        if (value->empty())
            continue;
        if (!joined.empty())
            joined.push_back('\n');
        joined += *value;
    }
    return text::lower_for_search(joined);
}

ServerContextIndex::ServerContextIndex(const AssetContextMap& contexts) {
    // The map is ordered by (type, id), so the server entries form one run.
    for (auto it = contexts.lower_bound(
             AssetContextKey{"server", std::numeric_limits<std::int64_t>::min()});
         it != contexts.end() && it->first.first == "server"; ++it)
        m_search_texts.emplace(it->first.second, server_context_search_text(it->second.context));
}

const std::string* ServerContextIndex::search_text(std::int64_t server_id) const {
    auto it = m_search_texts.find(server_id);
    return it == m_search_texts.end() ? nullptr : &it->second;
}

bool server_passes_tag_filter(const ServerRecord& server, std::string_view tag_filter) {
    if (tag_filter.empty())
        return true;
    return std::ranges::any_of(
        server.tags, [&](const std::string& tag) { return text::ascii_iequals(tag, tag_filter); });
}

bool server_matches_filter(const ServerRecord& server, const ServerQuery& query) {
    if (!server_passes_tag_filter(server, query.tag_filter))
        return false;
    const std::string& q = query.search;
    if (q.empty())
        return true;
    auto hit = [&](const std::string& field) { return contains_lowered(field, q); };
    return hit(server.name) || std::ranges::any_of(server.tags, hit) || hit(server.ip_address) ||
           hit(server.ports) || hit(server.environment) || hit(server.status) ||
           hit(server.purpose) || std::ranges::any_of(server.custom_values, hit);
}

bool server_matches_filter(const ServerRecord& server, const ServerListState& state) {
    return server_matches_filter(server, prepare_server_query(state));
}

bool server_matches_search(const ServerRecord& server, const ServerQuery& query,
                           const ServerContextIndex& contexts) {
    if (server_matches_filter(server, query))
        return true;
    // Past this point the search text decided against the server (an empty query keeps every
    // server that passes the tag filter), so only the tag filter and the context are left.
    if (!server_passes_tag_filter(server, query.tag_filter))
        return false;
    const std::string* context = contexts.search_text(server.id);
    return context && context->find(query.search) != std::string::npos;
}

ServerSearchTexts::ServerSearchTexts(std::span<const ServerRecord> servers,
                                     const ServerContextIndex& contexts) {
    m_texts.reserve(servers.size());
    std::string joined;
    for (const ServerRecord& server : servers) {
        joined.clear();
        const auto add = [&](const std::string& field) {
            joined += field;
            joined.push_back('\n');
        };
        add(server.name);
        std::ranges::for_each(server.tags, add);
        add(server.ip_address);
        add(server.ports);
        add(server.environment);
        add(server.status);
        add(server.purpose);
        std::ranges::for_each(server.custom_values, add);
        // Lowered as a whole: the case mapping looks at neighbouring letters only (a final
        // sigma), and a line break between two fields is no letter, so each field lowers as it
        // would alone.
        std::string lowered = text::lower_for_search(joined);
        if (const std::string* context = contexts.search_text(server.id))
            lowered += *context;
        m_texts.push_back(std::move(lowered));
    }
}

bool ServerSearchTexts::matches(std::span<const ServerRecord> servers, std::size_t position,
                                const ServerQuery& query,
                                const ServerContextIndex& contexts) const {
    const ServerRecord& server = servers[position];
    if (!server_passes_tag_filter(server, query.tag_filter))
        return false;
    if (query.search.empty())
        return true;
    // The fields are joined by line breaks: a query holding one could match across two of
    // them, which the search never does.
    if (query.search.find('\n') != std::string::npos || position >= m_texts.size())
        return server_matches_search(server, query, contexts);
    return m_texts[position].find(query.search) != std::string::npos;
}

std::vector<std::string> server_tag_choices(std::span<const ServerRecord> servers) {
    // A tag repeated exactly can only ever lose to its first occurrence, so drop repeats
    // before sorting: the list shrinks from one entry per server tag to the distinct tags.
    std::unordered_set<std::string_view> seen;
    std::vector<std::string_view> tags;
    for (const auto& server : servers)
        for (const auto& tag : server.tags)
            if (seen.insert(tag).second)
                tags.push_back(tag);

    std::vector<std::string> lowered;
    lowered.reserve(tags.size());
    for (auto tag : tags)
        lowered.push_back(lower_text(tag));
    std::vector<std::size_t> order(tags.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return compare_bytes(lowered[a], lowered[b]) < 0;
    });

    // Tags equal without regard to ASCII case have the same lower case, so they sit in one run
    // of equal lower-case forms; keep the first of each within its run. Comparing with every
    // earlier choice of the run (not only the neighbour) keeps "Ä", "ä", "Ä" from offering
    // "Ä" twice.
    std::vector<std::string> choices;
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::string_view tag = tags[order[i]];
        if (i > 0 && lowered[order[i]] != lowered[order[i - 1]])
            run_start = choices.size();
        bool repeated =
            std::any_of(choices.begin() + static_cast<std::ptrdiff_t>(run_start), choices.end(),
                        [&](const std::string& kept) { return text::ascii_iequals(kept, tag); });
        if (!repeated)
            choices.emplace_back(tag);
    }
    return choices;
}

} // namespace norva
