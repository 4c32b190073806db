#pragma once

#include "areas/clipboard_area_double.hpp"
#include "call_recorder.hpp"
#include "window/gadget_rows.hpp"

#include <QStringList>

namespace norva::test {

/// The record editor's side of the shell, for its tests: fills the list models QML cannot
/// build, and records every callback the editor invokes as [name, arguments...].
class RecordEditorProbe : public CallRecorder {
    Q_OBJECT
  public:
    RecordEditorProbe(ui::AppWindowState& state, QObject* parent) : CallRecorder(state, parent) {
        using W = ui::AppWindowCallbacks;
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        record_area_action<ui::ClipboardAreaDouble>("copy_secret");
        record_as("unlock_credentials", &W::unlock_credentials_requested);
        record_as("open_service", &W::open_service_requested);
        record_as("add_service_relation", &W::add_service_relation_requested);
        record_as("remove_service_relation", &W::remove_service_relation_requested);
        record_area_action<ui::ClipboardAreaDouble>("open_documentation_link");
    }

    /// The server picker's rows, from maps of InventoryChoice's field names.
    Q_INVOKABLE void set_host_choices(const QVariantList& rows) {
        m_state.set_inventory_host_choices(ui::gadget_rows<ui::InventoryChoice>(rows));
    }
    /// The relation targets: choices and their labels together, as the refresh fills them.
    Q_INVOKABLE void set_relation_targets(const QStringList& labels) {
        QList<ui::InventoryChoice> choices;
        for (qsizetype i = 0; i < labels.size(); ++i)
            choices.append({.label = labels[i], .id = 100 + i});
        m_state.set_relation_target_choices(choices);
        m_state.set_inventory_text_choices(labels);
    }
    /// The open service's relation rows, from maps of InventoryDetailRow's field names.
    Q_INVOKABLE void set_relation_rows(const QVariantList& rows) {
        m_state.set_inventory_detail_rows_b(ui::gadget_rows<ui::InventoryDetailRow>(rows));
    }
};

} // namespace norva::test
