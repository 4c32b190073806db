#include "work/work_window_rows.hpp"

#include "shell/qt_text.hpp"

namespace norva::shell {

QList<ui::WorkCardRow> work_card_rows(std::span<const WorkCardData> cards) {
    QList<ui::WorkCardRow> rows;
    rows.reserve(static_cast<qsizetype>(cards.size()));
    for (const WorkCardData& card : cards)
        rows.append(ui::WorkCardRow{to_qstring(card.checklist), to_qstring(card.due_at),
                                    to_qstring(card.due_label), to_qstring(card.kind_label),
                                    to_qstring(card.owner), to_qstring(card.priority),
                                    to_qstring(card.scope), to_qstring(card.status_label),
                                    to_qstring(card.title), card.id});
    return rows;
}

QList<ui::GridRow> work_grid_rows(std::span<const GridRowData> rows) {
    QList<ui::GridRow> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const GridRowData& row : rows)
        out.append(ui::GridRow{to_qstring_list(row.cells), row.id});
    return out;
}

QList<ui::WorkScopeChoice> work_scope_rows(std::span<const ScopeChoice> choices) {
    QList<ui::WorkScopeChoice> rows;
    rows.reserve(static_cast<qsizetype>(choices.size()));
    for (const ScopeChoice& choice : choices)
        rows.append(ui::WorkScopeChoice{to_qstring(choice.label), choice.id, choice.selected});
    return rows;
}

QList<ui::WorkAssetChoice> work_asset_rows(std::span<const AssetScopeChoice> choices) {
    QList<ui::WorkAssetChoice> rows;
    rows.reserve(static_cast<qsizetype>(choices.size()));
    for (const AssetScopeChoice& choice : choices)
        rows.append(ui::WorkAssetChoice{to_qstring(choice.label), to_qstring(choice.origin),
                                        choice.id, choice.selected});
    return rows;
}

QList<ui::WorkImpactSuggestion> work_impact_rows(std::span<const ImpactSuggestion> suggestions) {
    QList<ui::WorkImpactSuggestion> rows;
    rows.reserve(static_cast<qsizetype>(suggestions.size()));
    for (const ImpactSuggestion& s : suggestions)
        rows.append(ui::WorkImpactSuggestion{to_qstring(s.kind_label), to_qstring(s.label),
                                             to_qstring(s.reason), s.asset_id});
    return rows;
}

QList<ui::ChecklistRow> checklist_rows(std::span<const ChecklistItem> items) {
    QList<ui::ChecklistRow> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const ChecklistItem& item : items)
        rows.append(ui::ChecklistRow{to_qstring(item.title), item.id, item.completed});
    return rows;
}

} // namespace norva::shell
