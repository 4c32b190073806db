#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "topology/connections_sources.hpp"

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>

/// What the Connections map leaves out, as the page's view actions change it, and the store
/// reads a rebuild of the page starts from.
namespace norva {

/// The view actions of the map's selection row, by their codes.
enum class ConnectionsViewAction : int {
    ShowAll = 0,  ///< forget the hidden and collapsed keys and the focus
    Focus = 1,    ///< only this resource and what it is related to
    Collapse = 2, ///< leave out what lies below the resource
    Expand = 3,   ///< undo Collapse
    Hide = 4,     ///< leave the resource out
    Restore = 5,  ///< undo Hide and Collapse
};

/// The focus and the two key sets of the map, each key "<type>:<id>".
struct ConnectionsViewKeys {
    std::string focus;
    std::set<std::string> hidden;
    std::set<std::string> collapsed;

    bool operator==(const ConnectionsViewKeys&) const = default;
};

/// Apply view action `code` with resource `key`. Codes 1 to 5 take only a key that names a
/// resource in the canonical form ("server:12"; not "server:abc", "server:99999999999999999999",
/// " server:1" or an empty text). Returns false, changing nothing, for any other code or such
/// a key: the map then needs no rebuild. Adding a key already held or removing one that is
/// not changes nothing but still returns true (the map is rebuilt, as after any action).
[[nodiscard]] bool apply_view_action(ConnectionsViewKeys& keys, int code, std::string_view key);

/// The keys in byte order, joined with "\n"; empty for no key.
[[nodiscard]] std::string join_key_list(const std::set<std::string>& keys);

/// The store reads of the last rebuild, kept while the store has written nothing since (its
/// change mark is the same) and the same businesses list (active or hidden) is asked for. A
/// keystroke in the business search or a change of the map's choices then reads nothing.
///
/// The first reads of a large estate take long enough to be felt when the page opens, so they
/// can be made ahead of time on a thread of their own, over a connection of their own.
class ConnectionsSourcesCache {
  public:
    ConnectionsSourcesCache() = default;
    ConnectionsSourcesCache(const ConnectionsSourcesCache&) = delete;
    ConnectionsSourcesCache& operator=(const ConnectionsSourcesCache&) = delete;
    /// Waits for a read ahead still running.
    ~ConnectionsSourcesCache();

    /// Start reading the sources of the active businesses' list ahead, when nothing is kept
    /// or being read ahead and `store` is a file (the demo store is read when asked). `read`
    /// takes the result if the store has written nothing since this call; otherwise it is
    /// dropped. Returns whether a read ahead was started.
    bool read_ahead(Store& store);
    /// The sources, read anew unless the kept ones (or those read ahead) are still current;
    /// waits for a read ahead still running. A failed read is returned and drops what was
    /// kept; a failed read ahead only means a read now.
    [[nodiscard]] Result<const ConnectionsSources*> read(Store& store, bool show_hidden_businesses);
    /// Forget what was read, and drop a read ahead, waiting for it to end (another store is
    /// in use).
    void clear();
    /// Changes whenever `read` hands out other sources than the last ones (and on `clear`), so
    /// what is built from the sources alone, not from the page's choices, is built once per
    /// read: 16,000 linkable resources make a choice list worth keeping.
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }
    /// Run `hook` on the read ahead's thread once it has read and before it hands over what it
    /// read, so a test can write to the store in between.
    void set_read_ahead_hook(std::function<void()> hook) { m_read_ahead_hook = std::move(hook); }

  private:
    struct ReadAhead {
        std::future<Result<ConnectionsSources>> sources;
        StoreChangeMark mark;
    };

    /// The read ahead's sources if they are those `read` would read now.
    std::optional<ConnectionsSources> take_read_ahead(const StoreChangeMark& mark,
                                                      bool show_hidden_businesses);

    std::optional<ConnectionsSources> m_sources;
    StoreChangeMark m_mark;
    bool m_show_hidden = false;
    std::uint64_t m_generation = 0;
    std::optional<ReadAhead> m_ahead;
    std::function<void()> m_read_ahead_hook;
};

} // namespace norva
