#include "topology/connections_view.hpp"

#include "topology/resource_keys.hpp"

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

Result<const ConnectionsSources*> ConnectionsSourcesCache::read(Store& store,
                                                                bool show_hidden_businesses) {
    NORVA_TRY(const StoreChangeMark mark, store.change_mark());
    if (m_sources && mark == m_mark && show_hidden_businesses == m_show_hidden)
        return &*m_sources;
    m_sources.reset();
    NORVA_TRY(ConnectionsSources sources, read_connections_sources(store, show_hidden_businesses));
    m_sources = std::move(sources);
    m_mark = mark;
    m_show_hidden = show_hidden_businesses;
    return &*m_sources;
}

void ConnectionsSourcesCache::clear() {
    m_sources.reset();
}

} // namespace norva
