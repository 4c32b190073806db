#pragma once

#include "areas/clipboard_area_double.hpp"
#include "areas/settings_area_double.hpp"
#include "call_recorder.hpp"
#include "window/gadget_rows.hpp"

namespace norva::test {

/// The Servers page's side of the shell, for its tests: once `record()` is called, every
/// callback the page and its confirmation invoke is recorded as [name, arguments...] (and
/// does nothing else); `set_server_rows` fills the servers grid, which QML cannot build.
class ServersProbe : public CallRecorder {
    Q_OBJECT
  public:
    using CallRecorder::CallRecorder;

    Q_INVOKABLE void record() {
        if (!start_recording())
            return;
        using W = ui::AppWindowCallbacks;
        record_as("open_server_details", &W::open_server_details_requested);
        record_as("show_hidden_servers", &W::show_hidden_servers_requested);
        record_as("fit_server_columns", &W::fit_server_columns_requested);
        record_area_action<ui::SettingsAreaDouble>("set_fit_columns_on_open");
        record_as("server_search_changed", &W::server_search_changed_requested);
        record_as("server_tag_filter_changed", &W::server_tag_filter_changed_requested);
        record_as("server_sort_changed", &W::server_sort_changed_requested);
        record_as("resize_server_column", &W::resize_server_column_requested);
        record_as("save_server_column_widths", &W::save_server_column_widths_requested);
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        record_as("open_server_cell_editor", &W::open_server_cell_editor_requested);
        record_as("save_server_cell", &W::save_server_cell_requested);
        record_as("hide_server", &W::hide_server_requested);
        record_as("restore_server", &W::restore_server_requested);
    }

    /// Rows from maps of ServerRow's field names; missing fields keep their defaults.
    Q_INVOKABLE void set_server_rows(const QVariantList& rows) {
        m_state.set_server_rows(ui::gadget_rows<ui::ServerRow>(rows));
    }
};

} // namespace norva::test
