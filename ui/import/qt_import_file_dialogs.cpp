/*
 * Asks for the table to import or the CSV file to write through Qt's static file dialogs, and
 * returns nothing both when the user cancels and when no widget application is running.
 */
#include "ui/import/import_file_dialogs.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace norva::ui {
namespace {

class QtImportFileDialogs final : public ImportFileDialogs {
  public:
    std::optional<QString> choose_table() override {
        if (!widgets_available())
            return std::nullopt;
        const QString path = QFileDialog::getOpenFileName(
            nullptr, QString(), QString(),
            QStringLiteral("Tables (*.xlsx *.xlsm *.xls *.xlsb *.ods *.csv *.tsv)"));
        return chosen(path);
    }

    std::optional<QString> choose_csv_target(const QString& suggested_name) override {
        if (!widgets_available())
            return std::nullopt;
        const QString path =
            QFileDialog::getSaveFileName(nullptr, QString(), QDir::home().filePath(suggested_name),
                                         QStringLiteral("CSV (*.csv)"));
        return chosen(path);
    }

  private:
    // The file dialogs are widgets: they need a QApplication, not only a QGuiApplication
    // (the tests and the benchmarks run with the latter).
    static bool widgets_available() {
        // Before any application object exists, instance() is null and the cast passes null
        // through, so the answer is false then too.
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    }
    static std::optional<QString> chosen(const QString& path) {
        // The static dialog functions return an empty string when cancelled.
        if (path.isEmpty())
            return std::nullopt;
        // Qt paths use forward slashes; on Windows C:/data/a.csv becomes C:\data\a.csv.
        return QDir::toNativeSeparators(path);
    }
};

} // namespace

std::unique_ptr<ImportFileDialogs> qt_import_file_dialogs() {
    return std::make_unique<QtImportFileDialogs>();
}

} // namespace norva::ui
