#pragma once

#include "call_recorder.hpp"
#include "window/gadget_rows.hpp"

namespace norva::test {

/// The Settings page's and the Projects and Operations views' side of the shell: every
/// callback they invoke is recorded as [name, arguments...] and does nothing else.
class SettingsProbe : public CallRecorder {
    Q_OBJECT
  public:
    SettingsProbe(ui::AppWindowState& state, QObject* parent) : CallRecorder(state, parent) {
        using W = ui::AppWindowCallbacks;
        record_as("add_managed_choice", &W::add_managed_choice_requested);
        record_as("add_tag_suggestion", &W::add_tag_suggestion_requested);
        record_as("add_custom_column", &W::add_custom_column_requested);
        record_as("create_backup", &W::create_backup_requested);
        record_as("open_demo", &W::open_demo_requested);
        record_as("reset_demo", &W::reset_demo_requested);
        record_as("exit_demo", &W::exit_demo_requested);
        record_as("add_priority_option", &W::add_priority_option_requested);
        record_as("delete_priority_option", &W::delete_priority_option_requested);
        record_as("add_media_option", &W::add_media_option_requested);
        record_as("delete_media_option", &W::delete_media_option_requested);
    }

    /// Rows of the Projects or Operations view from maps of the row record's field names.
    Q_INVOKABLE void set_view_rows(const QString& view, const QVariantList& rows) {
        if (view == QLatin1String("projects"))
            m_state.set_project_rows(ui::gadget_rows<ui::ProjectRow>(rows));
        else
            m_state.set_operation_rows(ui::gadget_rows<ui::OperationRow>(rows));
    }
};

} // namespace norva::test
