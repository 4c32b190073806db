/*
 * Runs the import dialog from picking a file to the finished import. A load request goes to the
 * loader, whose result arrives in delivered and is kept in one of two slots, servers or sites,
 * along with its column targets. Preview and target changes edit the slot that the window's
 * current target selects, and run turns its targets into a mapping, writes to the store and
 * refreshes the list. Reopening the dialog, switching the store or a completed import empties both
 * slots.
 */
#include "shell/import_controller.hpp"

#include "base/atomic_file.hpp"
#include "db/settings.hpp"
#include "import/server_import.hpp"
#include "import/site_import.hpp"
#include "shell/import_mapping.hpp"
#include "shell/qt_text.hpp"
#include "shell/status_line.hpp"

#include <QFile>

#include <utility>

namespace norva::shell {
namespace {

using Window = ui::AppWindowCallbacks;

// Windows paths are wide, so the text is passed as wide characters; elsewhere Qt encodes it the
// way the file system expects. Going through plain UTF-8 on Windows could garble names outside
// ASCII.
std::filesystem::path file_path(const QString& text) {
#ifdef _WIN32
    return std::filesystem::path(text.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

QString imported_text(std::uint64_t count, bool sites) {
    return QStringLiteral("Imported %1 %2")
        .arg(count)
        .arg(sites ? QStringLiteral("sites") : QStringLiteral("servers"));
}

} // namespace

// A null loader is replaced by a default one, but dialogs must not be null, since choose_file and
// save_template call it unchecked. The window, workspace and servers are held by reference and
// must outlive this object.
ImportController::ImportController(ui::AppWindowState& window, Workspace& workspace,
                                   ServersController& servers,
                                   std::unique_ptr<ImportFileDialogs> dialogs,
                                   std::unique_ptr<ImportFileLoader> loader, QObject* parent)
    : QObject(parent), m_window(window), m_workspace(workspace), m_servers(servers),
      m_dialogs(std::move(dialogs)),
      m_loader(loader ? std::move(loader) : std::make_unique<ImportFileLoader>()) {
    connect(&window, &Window::choose_import_file_requested, this, &ImportController::choose_file);
    connect(&window, &Window::load_import_file_requested, this, &ImportController::load_file);
    connect(&window, &Window::refresh_import_preview_requested, this,
            &ImportController::refresh_preview);
    connect(&window, &Window::set_import_column_target_requested, this,
            &ImportController::set_column_target);
    connect(&window, &Window::run_import_requested, this, &ImportController::run);
    connect(&window, &Window::save_import_template_requested, this,
            &ImportController::save_template);
    connect(m_loader.get(), &ImportFileLoader::loaded, this, &ImportController::delivered);
    // Every opening starts with nothing loaded: the old table must not be importable then.
    connect(&window, &ui::AppWindowState::import_dialog_opening, this, &ImportController::forget);
    // Custom column ids belong to the store they were read from.
    connect(&workspace, &Workspace::store_switched, this, [this] {
        // forget leaves the window's loaded flag alone, so it is cleared separately here, as it is
        // in run.
        forget();
        m_window.set_import_loaded(false);
    });
}

// Only puts the chosen path into the window; reading the file is a separate request. A cancelled
// dialog keeps the path that was there.
void ImportController::choose_file() {
    if (const std::optional<QString> path = m_dialogs->choose_table())
        m_window.set_import_file_path(*path);
}

void ImportController::load_file(const QString& path) {
    m_window.set_import_status(QString());
    const bool sites = m_window.import_target_is_sites();
    std::vector<CustomColumn> columns;
    // Cleared for each load, so a failure to list the columns in an earlier load is not reported
    // against this one.
    m_columns_error.reset();
    if (!sites) {
        // Read here: the store belongs to this thread. A failure is reported once the file
        // has been read, so that a file that cannot be read is what the user hears of first.
        Result<std::vector<CustomColumn>> listed = list_custom_columns(m_workspace.store());
        if (listed)
            columns = std::move(*listed);
        else
            m_columns_error = listed.error();
    }
    // The kind is fixed here and comes back with the outcome. A load begun for sites therefore
    // lands in the site slot even if the user has switched to servers in the meantime.
    m_loader->start(file_path(path), sites, std::move(columns));
    // Set after start, so the loader has to deliver later and not from within the call; otherwise
    // delivered would clear the flag first and this line would leave it on.
    m_window.set_import_loading(true);
}

void ImportController::delivered(const ImportLoadOutcome& outcome) {
    m_window.set_import_loading(false);
    if (!outcome.error.empty()) {
        m_window.set_import_status(to_qstring(outcome.error));
        return;
    }
    if (m_columns_error) {
        m_window.set_import_status(to_qstring(error_message(*m_columns_error)));
        return;
    }
    LoadedImport loaded{outcome.table, outcome.targets, outcome.columns};
    // The labels go in before the rows, whose target numbers pick among them. For servers the list
    // depends on the custom columns, so it is built from the same columns that came back with the
    // load.
    m_window.set_import_target_labels(to_qstring_list(
        outcome.sites ? list_site_import_targets() : list_server_import_targets(outcome.columns)));
    show_mapping(loaded);
    m_window.set_import_column_count(static_cast<int>(outcome.table->headers.size()));
    m_window.set_import_row_count(static_cast<int>(outcome.table->rows.size()));
    m_window.set_import_loaded(true);
    (outcome.sites ? m_site_import : m_server_import) = std::move(loaded);
}

// Needs one target per header, since both are read with the same index: three headers give rows 0,
// 1 and 2 and read targets 0, 1 and 2.
void ImportController::show_mapping(const LoadedImport& loaded) {
    const ImportTable& table = *loaded.table;
    QList<ui::ImportColumnRow> rows;
    rows.reserve(static_cast<qsizetype>(table.headers.size()));
    for (std::size_t column = 0; column < table.headers.size(); ++column)
        rows.append({.examples = to_qstring(import_column_samples(table, column)),
                     .header = to_qstring(table.headers[column]),
                     .column = static_cast<int>(column),
                     .target = static_cast<int>(loaded.targets[column])});
    // By column: a row whose target changes keeps its delegate, so the drop-down the user is on
    // keeps the keyboard.
    m_window.import_mapping_rows()->update_by_key(std::move(rows), &ui::ImportColumnRow::column);
}

// Null when nothing is loaded for the kind now selected, even if the other slot is full. The
// pointer leads into a member, so it must not be used after forget or after a new load replaces
// the slot.
ImportController::LoadedImport* ImportController::current() {
    std::optional<LoadedImport>& loaded =
        m_window.import_target_is_sites() ? m_site_import : m_server_import;
    return loaded ? &*loaded : nullptr;
}

void ImportController::refresh_preview() {
    LoadedImport* loaded = current();
    if (!loaded)
        return;
    // Guesses afresh and so discards the targets chosen by hand. Sites are matched on the headers
    // alone, while servers also take the table and the custom columns known at load time.
    loaded->targets = m_window.import_target_is_sites()
                          ? guess_site_import_targets(loaded->table->headers)
                          : guess_server_import_targets(*loaded->table, loaded->columns);
    show_mapping(*loaded);
    m_window.set_import_status(QString());
}

void ImportController::set_column_target(int column, int target) {
    LoadedImport* loaded = current();
    if (!loaded)
        return;
    // A column of -1 counts as 0, and with three targets a column of 3 is ignored. The target has
    // no upper limit here; one that cannot be resolved is caught when run builds the mapping.
    const auto place = static_cast<std::size_t>(std::max(column, 0));
    if (place >= loaded->targets.size())
        return;
    const int chosen = std::max(target, 0);
    loaded->targets[place] = static_cast<std::size_t>(chosen);
    // The row holds the choice too: an "Auto match" back to the targets shown before the choice
    // is then a change of that row, which the row's drop-down follows.
    QList<ui::ImportColumnRow> rows = m_window.import_mapping_rows_list();
    // The shown rows are a separate list from the targets and may be shorter, so their size is
    // checked too. cmp_less compares the unsigned place with Qt's signed size without a conversion
    // that could change the result.
    if (std::cmp_less(place, rows.size())) {
        rows[static_cast<qsizetype>(place)].target = chosen;
        m_window.import_mapping_rows()->update_by_key(std::move(rows),
                                                      &ui::ImportColumnRow::column);
    }
}

// The two layers tell two failures apart: an empty optional means a target could not be resolved
// and the import was not started, while an error inside the Result comes from the import itself. A
// single bad column rejects the whole mapping.
std::optional<Result<std::uint64_t>>
ImportController::import_servers_now(const LoadedImport& loaded) {
    std::vector<ServerImportTarget> mapping;
    mapping.reserve(loaded.targets.size());
    for (std::size_t column = 0; column < loaded.targets.size(); ++column) {
        std::optional<ServerImportTarget> target =
            server_import_target(column, loaded.targets[column], loaded.columns, *loaded.table);
        if (!target)
            return std::nullopt;
        mapping.push_back(std::move(*target));
    }
    Store& store = m_workspace.store();
    // The numbered default fields are shared by both kinds of import and mean different things in
    // each: field 1 holds the tags here but the environment for sites. The duplicate policy is
    // read from the store now, so a preference saved after the file was loaded still counts.
    const ServerImportDefaults defaults{
        .name = to_utf8(m_window.import_default_4()),
        .tags = to_utf8(m_window.import_default_1()),
        .ip_address = to_utf8(m_window.import_default_2()),
        .ports = to_utf8(m_window.import_default_3()),
        .environment = to_utf8(m_window.import_default_5()),
        .status = to_utf8(m_window.import_default_6()),
        .purpose = to_utf8(m_window.import_default_7()),
        .import_duplicate_policy = load_settings(store).import_duplicate_policy,
    };
    return import_servers(store, *loaded.table, mapping, defaults);
}

std::optional<Result<std::uint64_t>>
ImportController::import_sites_now(const LoadedImport& loaded) {
    std::vector<SiteImportTarget> mapping;
    mapping.reserve(loaded.targets.size());
    // A site target is resolved from its number alone, whereas a server target also needs the
    // column, the custom columns and the table.
    for (std::size_t place : loaded.targets) {
        std::optional<SiteImportTarget> target = site_import_target(place);
        if (!target)
            return std::nullopt;
        mapping.push_back(*target);
    }
    Store& store = m_workspace.store();
    // Sites use only the first three default fields, for environment, status and tags, and pass an
    // empty purpose.
    const SiteImportDefaults defaults{
        .environment = to_utf8(m_window.import_default_1()),
        .status = to_utf8(m_window.import_default_2()),
        .purpose = {},
        .tags = to_utf8(m_window.import_default_3()),
        .import_duplicate_policy = load_settings(store).import_duplicate_policy,
    };
    return import_sites(store, *loaded.table, mapping, defaults);
}

void ImportController::run() {
    const bool sites = m_window.import_target_is_sites();
    LoadedImport* loaded = current();
    // A table the dialog does not show as loaded is never imported.
    if (!loaded || !m_window.import_loaded()) {
        m_window.set_import_status(QStringLiteral("Load a file before importing"));
        return;
    }
    const std::optional<Result<std::uint64_t>> ran =
        sites ? import_sites_now(*loaded) : import_servers_now(*loaded);
    if (!ran) {
        m_window.set_import_status(QStringLiteral("A column mapping is no longer valid"));
        return;
    }
    // Refers to the local result and not to the slot, so the count can still be read after forget
    // has emptied the slot and left the loaded pointer dangling.
    const Result<std::uint64_t>& imported = *ran;
    if (!imported) {
        m_window.set_import_status(to_qstring(error_message(imported.error())));
        return;
    }
    // Committed: nothing may import these rows again, whatever the rebuild below does.
    forget();
    m_window.set_show_import(false);
    m_window.set_import_loaded(false);
    if (!sites)
        m_window.set_show_guide(false);

    const QString done = imported_text(*imported, sites);
    // The sites refresh is an optional callback; when none is set, the default Status counts as
    // success. The rows are already stored at this point, so a failed refresh still reports the
    // count, as in "Imported 12 servers. The list could not be refreshed: ...".
    Status refreshed =
        sites ? (m_refresh_sites ? m_refresh_sites() : Status{}) : m_servers.refresh();
    if (!refreshed) {
        show_status(m_window, done + QStringLiteral(". The list could not be refreshed: ") +
                                  to_qstring(error_message(refreshed.error())));
        return;
    }
    show_success(m_window, done);
}

void ImportController::save_template() {
    const bool sites = m_window.import_target_is_sites();
    const std::optional<QString> path =
        m_dialogs->choose_csv_target(sites ? QStringLiteral("norva-site-template.csv")
                                           : QStringLiteral("norva-server-template.csv"));
    // A cancelled dialog ends here without a message, as nothing was written.
    if (!path)
        return;
    const std::expected<void, std::error_code> written = write_file_atomically(
        file_path(*path), sites ? site_import_template() : server_import_template());
    if (!written) {
        show_status(m_window, QString::fromStdString(written.error().message()));
        return;
    }
    show_success(
        m_window,
        sites ? QStringLiteral("Saved CSV template. Required columns: Name and URL.")
              : QStringLiteral("Saved CSV template. Required columns: IP Address and Ports."));
}

// The loader is cancelled before the slots are emptied, so a running load is told to stop before
// its destination is cleared. The loading flag is cleared here too, in case a cancelled load never
// reaches delivered.
void ImportController::forget() {
    m_loader->cancel();
    m_window.set_import_loading(false);
    m_server_import.reset();
    m_site_import.reset();
}

} // namespace norva::shell
