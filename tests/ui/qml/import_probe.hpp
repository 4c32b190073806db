#pragma once

#include "call_recorder.hpp"

#include <utility>

namespace norva::test {

/// The import dialog's side of the shell, for its tests: records every import callback as
/// [name, arguments...] (and does nothing else) and fills the mapping rows, which QML cannot
/// build.
class ImportProbe : public CallRecorder {
    Q_OBJECT
  public:
    ImportProbe(ui::AppWindowState& state, QObject* parent) : CallRecorder(state, parent) {
        using W = ui::AppWindowCallbacks;
        record_as("choose_import_file", &W::choose_import_file_requested);
        record_as("load_import_file", &W::load_import_file_requested);
        record_as("refresh_import_preview", &W::refresh_import_preview_requested);
        record_as("set_import_column_target", &W::set_import_column_target_requested);
        record_as("run_import", &W::run_import_requested);
        record_as("save_import_template", &W::save_import_template_requested);
    }

    /// Mapping rows from [header, examples, target] triples, columns numbered in order, handed
    /// over by column as the shell does (a row that only changes its target keeps its delegate).
    Q_INVOKABLE void set_mapping_rows(const QVariantList& rows) {
        QList<ui::ImportColumnRow> out;
        for (const QVariant& value : rows) {
            const QVariantList fields = value.toList();
            out.append({.examples = fields.value(1).toString(),
                        .header = fields.value(0).toString(),
                        .column = static_cast<int>(out.size()),
                        .target = fields.value(2).toInt()});
        }
        m_state.import_mapping_rows()->update_by_key(std::move(out), &ui::ImportColumnRow::column);
    }
};

} // namespace norva::test
