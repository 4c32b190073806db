#pragma once

#include "tables/work_list.hpp"
#include "window/row_records.hpp"
#include "work/work_checklist.hpp"
#include "work/work_impact.hpp"
#include "work/work_records.hpp"
#include "work/work_scope.hpp"

#include <QList>

#include <span>

/// The Work area's rows as its models carry them, converted from the core's records.
namespace norva::shell {

[[nodiscard]] QList<ui::WorkCardRow> work_card_rows(std::span<const WorkCardData> cards);
[[nodiscard]] QList<ui::GridRow> work_grid_rows(std::span<const GridRowData> rows);
[[nodiscard]] QList<ui::WorkScopeChoice> work_scope_rows(std::span<const ScopeChoice> choices);
[[nodiscard]] QList<ui::WorkAssetChoice> work_asset_rows(std::span<const AssetScopeChoice> choices);
[[nodiscard]] QList<ui::WorkImpactSuggestion>
work_impact_rows(std::span<const ImpactSuggestion> suggestions);
[[nodiscard]] QList<ui::ChecklistRow> checklist_rows(std::span<const ChecklistItem> items);

} // namespace norva::shell
