/*
 * Turns the core's work records into the rows the window shows: inbox cards and table, scope
 * choices, impact suggestions and the checklist. Most conversions run through one helper that
 * makes a row per record and keeps the order. Inbox rows are also remembered by id, so an
 * unchanged record is not converted again; the other lists are converted anew on each call. Lists
 * that mix several kinds of resource get keys computed from kind and id, because ids of different
 * kinds can coincide.
 */
#include "ui/work/work_window_rows.hpp"

#include "ui/common/qt_text.hpp"

#include <array>

namespace norva::ui {
namespace {

/// One window row per core record, in order.
template <typename Record, typename Convert>
auto window_rows(std::span<const Record> records, Convert convert) {
    // The call inside decltype is not evaluated, so an empty span is fine here and gives an empty
    // list.
    QList<decltype(convert(records.front()))> rows;
    rows.reserve(static_cast<qsizetype>(records.size()));
    for (const Record& record : records)
        rows.append(convert(record));
    return rows;
}

/// The row of `record`: the one converted before when its id's record is unchanged, else
/// `convert(record)`, kept for the next time.
template <typename Record, typename Row, typename Convert>
const Row& converted(std::unordered_map<std::int64_t, std::pair<Record, Row>>& made,
                     const Record& record, Convert convert) {
    // A new id first gets an empty record and row, which is why both types have to be default
    // constructible.
    auto [at, added] = made.try_emplace(record.id);
    auto& [source, row] = at->second;
    // The test of `added` matters: a new record that happens to equal an empty one would otherwise
    // keep its empty row.
    if (added || source != record) {
        source = record;
        row = convert(record);
    }
    // The reference stays valid while later ids are added, as an unordered_map does not move its
    // elements when it grows; clear() ends it.
    return row;
}

// The values go in by position, so their order has to follow the members of ui::WorkCardRow. Many
// neighbours are strings, and swapping two of them would still compile.
ui::WorkCardRow card_row(const WorkCardData& card) {
    return ui::WorkCardRow{to_qstring(card.checklist),
                           to_qstring(card.due_at),
                           to_qstring(card.due_label),
                           to_qstring(card.kind_label),
                           to_qstring(card.owner),
                           to_qstring(card.priority),
                           to_qstring(card.scope),
                           to_qstring(card.scope_words),
                           to_qstring(card.status_label),
                           isolated_name(card.title),
                           card.id,
                           to_qstring(card.status),
                           to_qstring(card.next_status_label),
                           to_qstring(card.next_status),
                           card.can_block};
}

ui::GridRow table_row(const GridRowData& row) {
    return ui::GridRow{isolated_names(row.cells), row.id};
}

} // namespace

QList<ui::WorkCardRow> WorkInboxRows::cards(std::span<const WorkCardData> cards) {
    // The lambda returns by value, so the list holds copies of the remembered rows and outlives a
    // clear().
    return window_rows(
        cards, [this](const WorkCardData& card) { return converted(m_cards, card, card_row); });
}

QList<ui::GridRow> WorkInboxRows::table_rows(std::span<const GridRowData> rows) {
    return window_rows(
        rows, [this](const GridRowData& row) { return converted(m_rows, row, table_row); });
}

// Rows of ids that no longer appear stay remembered until this runs. Cards and table rows are kept
// apart because both are keyed by the same kind of id.
void WorkInboxRows::clear() {
    m_cards.clear();
    m_rows.clear();
}

QList<ui::WorkScopeChoice> work_scope_rows(std::span<const ScopeChoice> choices) {
    return window_rows(choices, [](const ScopeChoice& choice) {
        return ui::WorkScopeChoice{isolated_name(choice.label), choice.id, choice.selected};
    });
}

// The origin travels with the row, so a later choice from the review can tell whether one is
// already set.
QList<ui::WorkAssetChoice> work_asset_rows(std::span<const AssetScopeChoice> choices) {
    return window_rows(choices, [](const AssetScopeChoice& choice) {
        return ui::WorkAssetChoice{isolated_name(choice.label), to_qstring(choice.origin),
                                   choice.id, choice.selected};
    });
}

// Three keys are set aside for each id, one per kind, so different kinds do not collide: id 7
// gives 21 for a service, 22 for a domain and 23 for any other type, and id 8 starts at 24.
qint64 linked_choice_key(std::string_view type, qint64 id) {
    const qint64 kind = type == "service" ? 0 : type == "domain" ? 1 : 2;
    return id * 3 + kind;
}

QList<ui::WorkLinkedChoice> work_linked_rows(std::span<const LinkedScopeChoice> choices) {
    return window_rows(choices, [](const LinkedScopeChoice& choice) {
        // Used twice: after the kind label in the choice list, and alone in the scope summary,
        // which has its own column for the kind.
        const QString name = isolated_name(choice.name);
        return ui::WorkLinkedChoice{to_qstring(linked_resource_kind_label(choice.resource.type)) +
                                        QStringLiteral(" · ") + name,
                                    name,
                                    to_qstring(choice.origin),
                                    to_qstring(choice.resource.type),
                                    choice.resource.id,
                                    linked_choice_key(choice.resource.type, choice.resource.id),
                                    choice.selected};
    });
}

QList<ui::WorkScopeEntry> scope_entry_rows(const QList<ui::WorkScopeChoice>& servers,
                                           const QList<ui::WorkLinkedChoice>& linked,
                                           const QList<ui::WorkAssetChoice>& assets) {
    // Kinds apart by the key's lowest digit: 0 server, 1 service, 2 domain, 3 business, 4 asset.
    QList<ui::WorkScopeEntry> entries;
    // Unchosen rows are left out. With five kinds the factor is 5: server 3 gets key 15, service 3
    // gets 16 and asset 3 gets 19.
    for (const ui::WorkScopeChoice& server : servers)
        if (server.selected)
            entries.append({QStringLiteral("Server"), server.label, QStringLiteral("server"),
                            server.id, server.id * 5});
    const std::array<QString, 3> types = {QStringLiteral("service"), QStringLiteral("domain"),
                                          QStringLiteral("business")};
    // Going type by type groups the entries as services, domains, then business, whatever order
    // the linked list has. A choice of some other type is not listed.
    for (std::size_t at = 0; at < types.size(); ++at) {
        const QString& type = types[at];
        const auto kind = static_cast<qint64>(at) + 1;
        for (const ui::WorkLinkedChoice& choice : linked)
            if (choice.selected && choice.type == type)
                entries.append({to_qstring(linked_resource_kind_label(to_utf8(type))), choice.name,
                                type, choice.id, choice.id * 5 + kind});
    }
    for (const ui::WorkAssetChoice& asset : assets)
        if (asset.selected)
            entries.append({QStringLiteral("Project asset"), asset.label, QStringLiteral("asset"),
                            asset.id, asset.id * 5 + 4});
    return entries;
}

// The empty type at the end marks a resource of the projects; the controller reads it to decide
// where an added suggestion goes.
QList<ui::WorkImpactSuggestion> work_impact_rows(std::span<const ImpactSuggestion> suggestions) {
    return window_rows(suggestions, [](const ImpactSuggestion& s) {
        return ui::WorkImpactSuggestion{to_qstring(s.kind_label), isolated_name(s.label),
                                        to_qstring(s.reason), s.asset_id, QString()};
    });
}

QList<ui::WorkImpactSuggestion> work_impact_rows(std::span<const ImpactSuggestion> suggestions,
                                                 std::span<const LinkImpactSuggestion> links) {
    // Project resources come first and linked ones after them, in a single list. A linked row puts
    // its resource's id where the others have the asset id, so that id means something only
    // together with the type.
    QList<ui::WorkImpactSuggestion> rows = work_impact_rows(suggestions);
    rows.append(window_rows(links, [](const LinkImpactSuggestion& s) {
        return ui::WorkImpactSuggestion{to_qstring(s.kind_label), isolated_name(s.name),
                                        isolated_name(link_impact_reason(s)), s.resource.id,
                                        to_qstring(s.resource.type)};
    }));
    return rows;
}

// The order of the items is the order shown, so sorting has to be done before this.
QList<ui::ChecklistRow> checklist_rows(std::span<const ChecklistItem> items) {
    return window_rows(items, [](const ChecklistItem& item) {
        return ui::ChecklistRow{to_qstring(item.title), item.id, item.completed};
    });
}

} // namespace norva::ui
