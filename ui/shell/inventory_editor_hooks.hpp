#pragma once

#include "shell/inventory_editor_controller.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// The record editor's own models rebuilt from the store for the entry in the record panel:
/// the server picker (only while it is empty, so a selection being made stays), the relation
/// targets with their labels and the entry's relation rows. The inventory tables are left
/// alone. A failed read changes nothing.
[[nodiscard]] Status refresh_record_editor_models(ui::AppWindowState& window, Store& store);

/// Load a stored entry into the record panel for the editor: the account form emptied, the
/// relation form's target and notes reset, the entry and its responsibility data put in and
/// the editor's models rebuilt. An id not in the inventory leaves the panel's record.
[[nodiscard]] Status open_record_editor_entry(ui::AppWindowState& window, Store& store,
                                              std::int64_t id);

/// Hooks over the two functions above, for a window whose inventory page has no controller
/// of its own to hand in.
[[nodiscard]] InventoryEditorHooks record_editor_hooks(ui::AppWindowState& window,
                                                       Workspace& workspace);

} // namespace norva::shell
