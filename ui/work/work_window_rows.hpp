#pragma once

#include "tables/work_list.hpp"
#include "ui/common/row_records.hpp"
#include "ui/common/work_records.hpp"
#include "work/work_checklist.hpp"
#include "work/work_impact.hpp"
#include "work/work_link_impact.hpp"
#include "work/work_scope.hpp"

#include <QList>

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

/// The Work area's rows as its models carry them, converted from the core's records.
namespace norva::ui {

/// The inbox's cards and table rows as the window's models carry them. Each record is
/// converted once: a record equal to the one last converted for its id gives the row made then,
/// so a rebuild that changes one item (a status change) or only which items are listed (a
/// keystroke) converts no text of the others.
class WorkInboxRows {
  public:
    [[nodiscard]] QList<ui::WorkCardRow> cards(std::span<const WorkCardData> cards);
    [[nodiscard]] QList<ui::GridRow> table_rows(std::span<const GridRowData> rows);
    /// Forget every record, as after a switch of store.
    void clear();

  private:
    std::unordered_map<std::int64_t, std::pair<WorkCardData, ui::WorkCardRow>> m_cards;
    std::unordered_map<std::int64_t, std::pair<GridRowData, ui::GridRow>> m_rows;
};

[[nodiscard]] QList<ui::WorkScopeChoice> work_scope_rows(std::span<const ScopeChoice> choices);
[[nodiscard]] QList<ui::WorkAssetChoice> work_asset_rows(std::span<const AssetScopeChoice> choices);
[[nodiscard]] QList<ui::WorkLinkedChoice>
work_linked_rows(std::span<const LinkedScopeChoice> choices);
/// The row key of a linked resource: its id and its type ("service", "domain", "business").
[[nodiscard]] qint64 linked_choice_key(std::string_view type, qint64 id);
/// Every chosen row of the scope lists, by kind: servers, services, domains, businesses, then
/// the resources of the projects, each kind in its list's order.
[[nodiscard]] QList<ui::WorkScopeEntry> scope_entry_rows(const QList<ui::WorkScopeChoice>& servers,
                                                         const QList<ui::WorkLinkedChoice>& linked,
                                                         const QList<ui::WorkAssetChoice>& assets);
[[nodiscard]] QList<ui::WorkImpactSuggestion>
work_impact_rows(std::span<const ImpactSuggestion> suggestions);
/// The suggestions over the links, after those over the projects: one list of the review.
[[nodiscard]] QList<ui::WorkImpactSuggestion>
work_impact_rows(std::span<const ImpactSuggestion> suggestions,
                 std::span<const LinkImpactSuggestion> links);
[[nodiscard]] QList<ui::ChecklistRow> checklist_rows(std::span<const ChecklistItem> items);

} // namespace norva::ui
