#pragma once

#include "asset_context/asset_context.hpp"
#include "base/app_error.hpp"
#include "base/json_records.hpp"
#include "db/store.hpp"
#include "platform/secret_bytes.hpp"
#include "servers/servers.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

/// The operational inventory: services and domains with their hosting servers, protected
/// access accounts, verification and hidden state.
namespace norva {

/// Most entries the inventory holds, hidden ones included.
inline constexpr std::int64_t kInventoryLimit = 5000;
/// Most hosting servers one entry may name.
inline constexpr std::size_t kMaxHostServers = 100;
/// Largest `Details` JSON text an entry may store, in bytes.
inline constexpr std::size_t kDetailsMaxBytes = 32768;

/// One entry as the inventory lists it.
struct InventoryEntry {
    std::int64_t id = 0;
    std::int32_t kind = 0;
    /// The stored record, its `name` replaced by the display name.
    Details details;
    bool has_credentials = false;
    bool hidden = false;
    std::optional<std::string> verified_at;
    /// Never verified, or verified more than 90 days ago.
    bool review_due = true;
    std::string updated_at;
    /// The hosting servers' ids, ascending.
    std::vector<std::int64_t> host_server_ids;

    bool operator==(const InventoryEntry&) const = default;
};

/// A server as the inventory names its hosts: only what a host's label and an entry's display
/// name are made of.
struct HostServer {
    std::int64_t id = 0;
    /// The display name (see `list_host_servers`).
    std::string name;
    std::string ip_address;

    bool operator==(const HostServer&) const = default;
};

/// What a save does with the stored access account.
struct KeepCredentials {};
struct ClearCredentials {};
/// Store a new account: the protected form of the JSON pair [user name, secret].
struct ReplaceCredentials {
    std::vector<std::uint8_t> protected_blob;
};
using CredentialChange = std::variant<KeepCredentials, ClearCredentials, ReplaceCredentials>;

/// A stored account opened for display or copying. The secret wipes itself.
struct AccessAccount {
    std::string user_name;
    platform::SecretBytes secret;
};

/// The resource type word of an inventory kind: `service` for 0, `domain` otherwise.
[[nodiscard]] const char* inventory_resource_type(std::int32_t kind);

/// Every entry, newest first, with its hosts (read in one query for the whole list) and its
/// display name. More than 5000 entries, an unreadable `Details` text or any read failure
/// fails the whole listing.
[[nodiscard]] Result<std::vector<InventoryEntry>> list_inventory(Store& store);
/// `list_inventory` with the display names made from `servers`, the active and hidden servers
/// of `list_host_servers` that the caller has read already.
[[nodiscard]] Result<std::vector<InventoryEntry>>
list_inventory(Store& store, std::span<const HostServer> servers);

/// The entries a save of entry `id` may have changed, as `list_inventory` lists them, newest
/// first: the entry itself and, for a domain, the domains it is the parent of (the save writes
/// its name into theirs). `servers` are the active and hidden servers of `list_host_servers`,
/// which the display names are made from. No entry `id`: none. Fails as `list_inventory` does.
[[nodiscard]] Result<std::vector<InventoryEntry>>
list_entries_changed_by_save(Store& store, std::int64_t id, std::span<const HostServer> servers);

/// The active (`hidden` false) or hidden servers in list order, each `name` replaced by its
/// display name when the stored one says nothing (blank, "imported" or the address itself):
/// the first non-blank note-like custom value, else a usable purpose, else the address. Only
/// the fields a name is made of are read, and custom values only for servers that need them.
[[nodiscard]] Result<std::vector<HostServer>> list_host_servers(Store& store, bool hidden);

/// The name an entry is shown under: a pending service on one known server whose stored name
/// is the generated "imported - LABEL" or "<address> - LABEL" is shown as
/// "<server display name> - LABEL"; any other entry under its stored name.
[[nodiscard]] std::string display_inventory_name(const Details& details, std::int32_t kind,
                                                 std::span<const std::int64_t> host_server_ids,
                                                 std::span<const HostServer> servers);

/// The state a service's row shows: "Pending confirmation", "Needs verification" (never
/// verified, or verified more than 90 days ago) or "Checked".
[[nodiscard]] std::string_view inventory_service_status(const InventoryEntry& entry);

/// The lower-cased text a search of the inventory looks in: what the user sees of the entry,
/// its field values (the display name among them), a service's state, its hosts' labels
/// `hosts` and the responsibility facts of `context`. Never the stored form's field names or
/// literals, so "notes" or "false" find only an entry that says so; the values are kept apart
/// by line breaks, which a search typed on one line cannot match across.
[[nodiscard]] std::string inventory_search_text(const InventoryEntry& entry, std::string_view hosts,
                                                const AssetContext& context);

/// Validate and save an entry from the record editor in one transaction: its business and
/// parent domain (resolved by name), its record, its hosts, its access account, its `owns` and
/// `contains` links (only the ones that differ are rewritten) and, when given, its
/// responsibility data. `id` 0 adds an entry. Returns the entry's id; any failure leaves the
/// store as it was.
[[nodiscard]] Result<std::int64_t>
save_inventory_record(Store& store, std::int64_t id, std::int32_t kind, Details details,
                      std::span<const std::int64_t> host_server_ids,
                      const CredentialChange& credentials,
                      const std::optional<ResponsibilityRecord>& responsibility);

/// The stored account of a visible entry; empty texts when none is stored. A missing or hidden
/// entry is `Database`; a blob that does not open is `InvalidImport` with the protection
/// layer's text; an opened text that is not the account pair is `Json`.
[[nodiscard]] Result<AccessAccount> load_credentials(Store& store, std::int64_t id);

/// Confirm a visible entry as checked today: clears its pending flag, stamps its own and its
/// responsibility verification and writes "Information checked" to its history.
[[nodiscard]] Status mark_inventory_checked(Store& store, std::int64_t id);

/// Confirm every visible pending service at once, as `mark_inventory_checked` confirms one, in
/// one transaction; returns how many were confirmed (0 when none is pending).
[[nodiscard]] Result<std::uint64_t> confirm_pending_services(Store& store);

/// Hide or show an entry ("Inventory record no longer exists" when there is none).
[[nodiscard]] Status set_inventory_hidden(Store& store, std::int64_t id, bool hidden);

} // namespace norva
