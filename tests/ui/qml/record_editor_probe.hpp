#pragma once

#include "call_recorder.hpp"
#include "ui/areas/clipboard_area_double.hpp"
#include "ui/areas/inventory_area_double.hpp"
#include "ui/common/gadget_rows.hpp"

#include <QStringList>

namespace norva::test {

/// The record editor's side of the shell, for its tests: fills the Inventory area's list
/// models, and records every action the editor calls and every window callback it invokes, in
/// order, as [name, arguments...].
class RecordEditorProbe : public CallRecorder {
    Q_OBJECT
  public:
    RecordEditorProbe(ui::InventoryAreaDouble& area, QObject* parent)
        : CallRecorder(parent), m_area(area) {
        record_area(m_area);
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        record_area_action<ui::ClipboardAreaDouble>("open_documentation_link");
    }

    /// The server picker's rows, from maps of InventoryChoice's field names.
    Q_INVOKABLE void set_host_choices(const QVariantList& rows) {
        m_area.set_inventory_host_choices(ui::gadget_rows<ui::InventoryChoice>(rows));
    }
    /// The relation targets, as the refresh fills them: maps of ChoiceRow's field names
    /// (`text`, `id`), updated by id as the controller updates them.
    Q_INVOKABLE void set_relation_targets(const QVariantList& rows) {
        m_area.relation_targets()->update_by_key(ui::gadget_rows<ui::ChoiceRow>(rows),
                                                 &ui::ChoiceRow::update_key);
    }
    /// The open service's relation rows, from maps of InventoryDetailRow's field names.
    Q_INVOKABLE void set_relation_rows(const QVariantList& rows) {
        m_area.set_inventory_relation_rows(ui::gadget_rows<ui::InventoryDetailRow>(rows));
    }

  private:
    ui::InventoryAreaDouble& m_area;
};

} // namespace norva::test
