#include "topology/connections_view.hpp"

#include "topology/resource_keys.hpp"

#include <system_error>

namespace norva {

bool apply_view_action(ConnectionsViewKeys& keys, int code, std::string_view key) {
    if (code < static_cast<int>(ConnectionsViewAction::ShowAll) ||
        code > static_cast<int>(ConnectionsViewAction::Restore))
        return false;
    const auto action = static_cast<ConnectionsViewAction>(code);
    if (action == ConnectionsViewAction::ShowAll) {
        keys = {};
        return true;
    }
    // Keys come back from the window as text; only one a resource really has counts.
    if (!parse_resource_key(key))
        return false;
    const std::string text(key);
    switch (action) {
    case ConnectionsViewAction::Focus:
        keys.focus = text;
        break;
    case ConnectionsViewAction::Collapse:
        keys.collapsed.insert(text);
        break;
    case ConnectionsViewAction::Expand:
        keys.collapsed.erase(text);
        break;
    case ConnectionsViewAction::Hide:
        keys.hidden.insert(text);
        break;
    case ConnectionsViewAction::Restore:
        keys.hidden.erase(text);
        keys.collapsed.erase(text);
        break;
    case ConnectionsViewAction::ShowAll:
        break;
    }
    return true;
}

std::string join_key_list(const std::set<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty())
            text += '\n';
        text += key;
    }
    return text;
}

namespace {

/// The active businesses' sources of the store file at `path`, over a connection of their own.
Result<ConnectionsSources> read_sources_of_file(const std::filesystem::path& path,
                                                const std::function<void()>& after_read) {
    NORVA_TRY(Store reader, open_store_reader(path));
    Result<ConnectionsSources> sources = read_connections_sources(reader, false);
    if (after_read)
        after_read();
    return sources;
}

} // namespace

ConnectionsSourcesCache::~ConnectionsSourcesCache() = default;

bool ConnectionsSourcesCache::read_ahead(Store& store) {
    if (m_sources || m_ahead || !store.database_path())
        return false;
    Result<StoreChangeMark> mark = store.change_mark();
    if (!mark)
        return false;
    try {
        // The thread owns its connection and the path it opens; it touches nothing of `store`.
        m_ahead = ReadAhead{std::async(std::launch::async, read_sources_of_file,
                                       *store.database_path(), m_read_ahead_hook),
                            *mark};
    } catch (const std::system_error&) {
        // No thread to be had: the sources are read when the page asks for them.
        return false;
    }
    return true;
}

std::optional<ConnectionsSources>
ConnectionsSourcesCache::take_read_ahead(const StoreChangeMark& mark, bool show_hidden_businesses) {
    if (!m_ahead)
        return std::nullopt;
    ReadAhead ahead = std::move(*m_ahead);
    m_ahead.reset();
    Result<ConnectionsSources> sources = ahead.sources.get();
    // A write since it started may have changed anything it read.
    if (!sources || ahead.mark != mark || show_hidden_businesses)
        return std::nullopt;
    return std::move(*sources);
}

Result<const ConnectionsSources*> ConnectionsSourcesCache::read(Store& store,
                                                                bool show_hidden_businesses) {
    NORVA_TRY(const StoreChangeMark mark, store.change_mark());
    if (m_sources && mark == m_mark && show_hidden_businesses == m_show_hidden)
        return &*m_sources;
    m_sources.reset();
    ++m_generation;
    if (std::optional<ConnectionsSources> ahead = take_read_ahead(mark, show_hidden_businesses)) {
        m_sources = std::move(*ahead);
    } else {
        NORVA_TRY(ConnectionsSources sources,
                  read_connections_sources(store, show_hidden_businesses));
        m_sources = std::move(sources);
    }
    m_mark = mark;
    m_show_hidden = show_hidden_businesses;
    return &*m_sources;
}

void ConnectionsSourcesCache::clear() {
    ++m_generation;
    m_sources.reset();
    m_ahead.reset();
}

} // namespace norva
