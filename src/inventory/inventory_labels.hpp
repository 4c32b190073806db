#pragma once

#include "inventory/inventory.hpp"
#include "servers/servers.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

/// Per host id: "<name> · <address>" for an active server, "<name> [hidden]" for a hidden one,
/// else "Missing server".
[[nodiscard]] std::vector<std::string> host_server_list(std::span<const std::int64_t> ids,
                                                        const HostServerIndex& servers);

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
