#pragma once

#include "asset_context/asset_context.hpp"
#include "servers/servers.hpp"
#include "tables/list_state.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The in-memory search and tag filter of the Servers page.
namespace norva {

/// The list state's search and tag filter prepared once per refresh.
struct ServerQuery {
    /// The tag filter trimmed of white space; empty keeps every server.
    std::string tag_filter;
    /// The search text trimmed of white space and lower-cased; empty keeps every server.
    std::string search;
};

[[nodiscard]] ServerQuery prepare_server_query(const ServerListState& state);

/// What the Servers page searches of a server's responsibility data: the recorded owner,
/// backup contact, environment, source and documentation, one per line, lower-cased with
/// `text::lower_for_search`. Labels and the stand-ins for missing values are left out, so
/// they match nothing.
[[nodiscard]] std::string server_context_search_text(const AssetContext& context);

/// The lower-cased responsibility search texts of the servers, looked up by server id. Built
/// once per refresh from the loaded asset contexts; entries of other resource types are left
/// out.
class ServerContextIndex {
  public:
    ServerContextIndex() = default;
    explicit ServerContextIndex(const AssetContextMap& contexts);

    /// The server's search text, or null when it has no stored context.
    [[nodiscard]] const std::string* search_text(std::int64_t server_id) const;

  private:
    std::unordered_map<std::int64_t, std::string> m_search_texts;
};

/// True when no tag filter is set or one of the server's tags equals it, ASCII letters folded
/// (whole tags: "web" does not match "webserver").
[[nodiscard]] bool server_passes_tag_filter(const ServerRecord& server,
                                            std::string_view tag_filter);

/// The tag filter, then the search: the query must occur in the lower-cased name, a tag, the
/// IP address, the ports text, the environment, the status, the purpose or a custom value
/// (tried in that order; the first hit decides). Never allocates for ASCII fields.
[[nodiscard]] bool server_matches_filter(const ServerRecord& server, const ServerQuery& query);
/// The same test, preparing the query from the list state on each call.
[[nodiscard]] bool server_matches_filter(const ServerRecord& server, const ServerListState& state);

/// The Servers page's test: `server_matches_filter`, or else, when the server passes the tag
/// filter, its responsibility search text contains the query (so a search for a contact finds
/// the servers that person looks after, within the tag filter).
[[nodiscard]] bool server_matches_search(const ServerRecord& server, const ServerQuery& query,
                                         const ServerContextIndex& contexts);

/// Everything the search looks at in each server of a list (the fields `server_matches_filter`
/// tries and the responsibility search text), lower-cased once and joined one per line, so that
/// a keystroke tests one string per server instead of lower-casing a dozen fields of each.
/// Made from the list it is asked about, and only valid for that list.
class ServerSearchTexts {
  public:
    ServerSearchTexts() = default;
    ServerSearchTexts(std::span<const ServerRecord> servers, const ServerContextIndex& contexts);

    /// The same answer as `server_matches_search(servers[position], query, contexts)` for the
    /// list and contexts the texts were made from.
    [[nodiscard]] bool matches(std::span<const ServerRecord> servers, std::size_t position,
                               const ServerQuery& query, const ServerContextIndex& contexts) const;

  private:
    std::vector<std::string> m_texts;
};

/// The tag filter choices: every tag of the servers, in `text_order` (stable), keeping only the
/// first of the tags that are equal without regard to ASCII case.
[[nodiscard]] std::vector<std::string> server_tag_choices(std::span<const ServerRecord> servers);

} // namespace norva
