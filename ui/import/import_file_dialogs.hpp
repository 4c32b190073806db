#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace norva::ui {

/// The system's file dialogs as the import dialog uses them. Both are modal: they return
/// once the user has chosen or cancelled.
class ImportFileDialogs {
  public:
    virtual ~ImportFileDialogs() = default;
    /// Ask for a table to import ("Tables": xlsx, xlsm, xls, xlsb, ods, csv, tsv); nothing when
    /// the user cancels.
    [[nodiscard]] virtual std::optional<QString> choose_table() = 0;
    /// Ask where to save a CSV file, proposing `suggested_name`; nothing when cancelled.
    [[nodiscard]] virtual std::optional<QString>
    choose_csv_target(const QString& suggested_name) = 0;
};

/// The dialogs of the running application (native where the platform has them). Without a
/// widget application they cannot be shown and every request counts as cancelled.
[[nodiscard]] std::unique_ptr<ImportFileDialogs> qt_import_file_dialogs();

} // namespace norva::ui
