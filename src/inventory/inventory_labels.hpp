#pragma once

#include "inventory/inventory.hpp"
#include "servers/servers.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The texts and choices the Inventory page builds from entries and servers.
namespace norva {

/// One entry of a choice list (server picker, relation targets).
struct InventoryChoice {
    std::string label;
    std::int64_t id = 0;
    bool selected = false;

    bool operator==(const InventoryChoice&) const = default;
};

/// The active and hidden servers of a refresh, looked up by id.
class HostServerIndex {
  public:
    HostServerIndex(std::span<const HostServer> active, std::span<const HostServer> hidden);

    /// The active server with the id, or null.
    [[nodiscard]] const HostServer* active(std::int64_t id) const;
    /// The hidden server with the id, or null.
    [[nodiscard]] const HostServer* hidden(std::int64_t id) const;

  private:
    std::unordered_map<std::int64_t, const HostServer*> m_active;
    std::unordered_map<std::int64_t, const HostServer*> m_hidden;
};

/// Per host id: "<name> (<address>)" for an active server, "<name> [hidden]" for a hidden one,
/// else "Missing server".
[[nodiscard]] std::vector<std::string> host_server_labels(std::span<const std::int64_t> ids,
                                                          const HostServerIndex& servers);

/// The text the Inventory page's search looks in for `entry` (`inventory_search_text`), its
/// hosts named as `host_server_labels` names them, so a search by a host's address or by
/// "[hidden]" finds the entry. The page lists and the export writes an entry by this one text.
[[nodiscard]] std::string inventory_entry_search_text(const InventoryEntry& entry,
                                                      const HostServerIndex& servers,
                                                      const AssetContext& context);

/// A search as the user typed it, trimmed and lower-cased exactly as the searched texts are
/// (so a final sigma or a dotted capital I finds itself). A blank search matches every entry.
class InventorySearch {
  public:
    explicit InventorySearch(std::string_view typed);

    [[nodiscard]] bool matches(std::string_view search_text) const;

  private:
    std::string m_query;
};

/// Whether the tab (`kind`), the hidden switch and the server filter (0 for all) list the entry.
[[nodiscard]] bool inventory_entry_in_view(const InventoryEntry& entry, std::int32_t kind,
                                           bool show_hidden, std::int64_t server_id);

/// Per host id: "<name> · <address>" for an active server, "<name> [hidden]" for a hidden one,
/// else "Missing server".
[[nodiscard]] std::vector<std::string> host_server_list(std::span<const std::int64_t> ids,
                                                        const HostServerIndex& servers);

/// The last check an entry's record shows: its responsibility data's `record`, or, when that
/// was never checked, the entry's own last verification (an imported entry or one verified
/// before it had responsibility data carries only this one), so that an entry with a
/// last-verified time never reads as not checked.
[[nodiscard]] AssetContextRecord entry_check_record(AssetContextRecord record,
                                                    const InventoryEntry& entry);

/// "Last checked <date> · due", or "Not verified · due" without a date.
[[nodiscard]] std::string verification_due_label(const std::optional<std::string>& date);

/// The record editor's server picker: every active server, then the hidden servers hosting the
/// open entry; selected when hosting the open entry or, with none open, when it is the
/// filtered server.
[[nodiscard]] std::vector<InventoryChoice> server_choices(std::span<const HostServer> active,
                                                          std::span<const HostServer> hidden,
                                                          const InventoryEntry* open_entry,
                                                          std::int64_t server_filter);

/// The first entry with the id, or null (id 0 finds none).
[[nodiscard]] const InventoryEntry*
find_open_inventory_entry(std::span<const InventoryEntry> entries, std::int64_t open_id);

/// The visible services other than the open entry, in entry order, none selected. A name that
/// two of them bear shows the service's address beside it, else its first active host's (an
/// import names a server's SSH service after the server, so twin servers make twin services).
[[nodiscard]] std::vector<InventoryChoice>
inventory_choices_except_open(std::span<const InventoryEntry> entries,
                              std::span<const HostServer> active_servers, std::int64_t open_id);

/// The labels of the choices, in order.
[[nodiscard]] std::vector<std::string> choice_labels(std::span<const InventoryChoice> choices);

} // namespace norva
