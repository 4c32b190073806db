#include "ui/import/import_controller.hpp"

#include "base/atomic_file.hpp"
#include "db/settings.hpp"
#include "import/import_connection.hpp"
#include "import/import_progress.hpp"
#include "import/remembered_mappings.hpp"
#include "import/server_import.hpp"
#include "import/site_import.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/import/import_mapping.hpp"
#include "ui/window/status_line.hpp"

#include <QFile>

#include <utility>

namespace norva::ui {
namespace {

std::filesystem::path file_path(const QString& text) {
#ifdef _WIN32
    return std::filesystem::path(text.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

/// Read the imported kind's page over `connection` (on the read's thread); what is returned
/// fills the page on the window's thread. The controllers are only touched there.
Result<std::function<Status(const StoreChangeMark&)>>
read_page(const ImportConnection& connection, bool sites, ServersController& servers,
          SitesController& sites_page, const SiteListState& site_state) {
    if (sites) {
        NORVA_TRY(SitesPageRead read, connection.run<SitesPageRead>(false, [&](Store& store) {
            return read_sites_page(store, site_state);
        }));
        return [&sites_page, read = std::make_shared<SitesPageRead>(std::move(read))](
                   const StoreChangeMark& mark) {
            read->snapshot.mark = mark;
            return sites_page.refresh_from(std::move(*read));
        };
    }
    NORVA_TRY(ServersSnapshot read, connection.run<ServersSnapshot>(false, &read_servers_snapshot));
    return [&servers, read = std::make_shared<ServersSnapshot>(std::move(read))](
               const StoreChangeMark& mark) {
        read->mark = mark;
        return servers.refresh_from(std::move(*read));
    };
}

/// The places in the kind's choice list of the mapping last imported with the table's header
/// row; nothing when none was kept, or when it cannot be shown whole (half of it would
/// mislead).
std::optional<std::vector<std::size_t>> recalled_places(Store& store, const ImportTable& table,
                                                        bool sites,
                                                        const std::vector<CustomColumn>& columns) {
    std::vector<std::size_t> places;
    places.reserve(table.headers.size());
    if (sites) {
        if (const auto kept = recall_site_mapping(store, table.headers))
            for (SiteImportTarget target : *kept)
                places.push_back(static_cast<std::size_t>(target));
    } else if (const auto kept = recall_server_mapping(store, table.headers, columns)) {
        for (std::size_t column = 0; column < kept->size(); ++column) {
            const std::optional<std::size_t> place =
                server_import_place(column, (*kept)[column], columns, table);
            if (!place)
                break;
            places.push_back(*place);
        }
    }
    if (places.size() != table.headers.size() || places.empty())
        return std::nullopt;
    return places;
}

QString imported_text(std::uint64_t count, bool sites) {
    return QStringLiteral("Imported %1 %2")
        .arg(count)
        .arg(sites ? QStringLiteral("sites") : QStringLiteral("servers"));
}

} // namespace

ImportController::ImportController(ui::AppWindowState& window, Workspace& workspace,
                                   ServersController& servers, SitesController& sites,
                                   std::unique_ptr<ImportFileDialogs> dialogs,
                                   std::unique_ptr<ImportFileLoader> loader,
                                   std::unique_ptr<ImportCheckRunner> checks, QObject* parent)
    : ui::ImportArea(parent), m_window(window), m_workspace(workspace), m_servers(servers),
      m_sites(sites), m_dialogs(std::move(dialogs)),
      m_loader(loader ? std::move(loader) : std::make_unique<ImportFileLoader>()),
      m_checks(checks ? std::move(checks) : std::make_unique<ImportCheckRunner>()) {
    connect(m_loader.get(), &ImportFileLoader::loaded, this, &ImportController::delivered);
    connect(m_checks.get(), &ImportCheckRunner::checked, this, &ImportController::checked);
    // Custom column ids belong to the store they were read from.
    connect(&workspace, &Workspace::store_switched, this, &ImportController::unload);
    // A table belongs to the path it was read from: a path typed or chosen since is another.
    connect(this, &ImportController::import_file_path_changed, this,
            &ImportController::path_edited);
    // The check follows the defaults as they are typed: they fill the cells the table leaves
    // empty, so they decide what is refused and what the preview shows.
    for (auto changed : {&ImportController::server_default_name_changed,
                         &ImportController::server_default_ip_address_changed,
                         &ImportController::server_default_ports_changed,
                         &ImportController::server_default_environment_changed,
                         &ImportController::server_default_status_changed,
                         &ImportController::server_default_tags_changed})
        connect(this, changed, this, &ImportController::check);
}

void ImportController::open_import_dialog(bool sites) {
    if (busy())
        return;
    // Every opening starts with nothing loaded: the old table must not be importable then.
    unload();
    set_import_status(QString());
    set_import_view(QStringLiteral("columns"));
    set_import_target_is_sites(sites);
    // The defaults of both kinds start afresh, so nothing typed for one kind reaches the other.
    set_server_default_name(QString());
    set_server_default_ip_address(QString());
    set_server_default_ports(QStringLiteral("443"));
    set_server_default_environment(QStringLiteral("Production"));
    set_server_default_status(QStringLiteral("Active"));
    set_server_default_tags(QStringLiteral("imported"));
    set_site_default_environment(QStringLiteral("production"));
    set_site_default_status(QStringLiteral("Active"));
    set_site_default_tags(QString());
    set_show_import(true);
}

void ImportController::close_import_dialog() {
    // A write under way ends first: the dialog says how it ended.
    if (busy())
        return;
    // What is in flight was for this dialog: nothing of it may land once it is closed.
    stop_import_load();
    stop_check();
    set_show_import(false);
}

void ImportController::stop_import_load() {
    if (!import_loading())
        return;
    // A workbook's reading child is killed at once; nothing of the read is shown.
    m_loader->cancel();
    set_import_loading(false);
}

void ImportController::path_edited() {
    // While the write runs the dialog takes no input, and Import never runs a table read from
    // another path than the one shown.
    if (busy())
        return;
    if (!import_loaded() && !import_loading() && !m_server_import && !m_site_import)
        return;
    unload();
    // What the dialog said was about the table it no longer holds.
    set_import_status(QString());
}

void ImportController::choose_import_file() {
    if (const std::optional<QString> path = m_dialogs->choose_table())
        set_import_file_path(*path);
}

void ImportController::load_import_file() {
    // The store is the write's alone until it ends.
    if (busy())
        return;
    set_import_status(QString());
    const bool sites = import_target_is_sites();
    std::vector<CustomColumn> columns;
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
    // A store on disk is read for the kept mapping on the read's thread, over a connection of
    // its own; the in-memory store's connection is the window's, so it is read on delivery.
    ImportFileLoader::Recall recall;
    if (const ImportConnection connection(m_workspace.store()); connection.is_own())
        recall = [connection, sites](const ImportTable& table,
                                     const std::vector<CustomColumn>& known) {
            using Places = std::optional<std::vector<std::size_t>>;
            const Result<Places> recalled =
                connection.run<Places>(false, [&](Store& store) -> Result<Places> {
                    return recalled_places(store, table, sites, known);
                });
            // A store that cannot be read again recalls nothing: the proposal stands.
            return recalled ? *recalled : Places();
        };
    m_loading_path = import_file_path();
    m_loader->start(file_path(m_loading_path), sites, std::move(columns), std::move(recall));
    set_import_loading(true);
}

void ImportController::delivered(const ImportLoadOutcome& outcome) {
    set_import_loading(false);
    // A refused load leaves nothing to import: what was loaded before came from a file the
    // user has just asked to replace, and the path shown is no longer its path.
    const QString refusal = !outcome.error.empty() ? to_qstring(outcome.error)
                            : m_columns_error      ? to_qstring(error_message(*m_columns_error))
                                                   : QString();
    if (!refusal.isEmpty() || outcome.sites != import_target_is_sites()) {
        unload();
        set_import_status(refusal);
        return;
    }
    LoadedImport loaded{m_loading_path, outcome.table, outcome.targets, outcome.columns};
    const std::optional<std::vector<std::size_t>> recalled =
        outcome.recall_asked
            ? outcome.recalled
            : recalled_places(m_workspace.store(), *outcome.table, outcome.sites, outcome.columns);
    if (recalled)
        loaded.targets = *recalled;
    set_import_mapping_recalled(recalled.has_value());
    set_import_target_labels(to_qstring_list(
        outcome.sites ? list_site_import_targets() : list_server_import_targets(outcome.columns)));
    show_mapping(loaded);
    set_import_row_count(static_cast<int>(outcome.table->rows.size()));
    set_import_loaded(true);
    (outcome.sites ? m_site_import : m_server_import) = std::move(loaded);
    check();
    // The lists of the table before are not this one's; its own check fills them in.
    if (import_checking()) {
        set_import_room_text(QString());
        clear_check_rows();
    }
}

void ImportController::check() {
    // The store is the write's alone while it runs; the write's end forgets the table anyway.
    if (busy())
        return;
    const LoadedImport* loaded = import_target_is_sites() ? nullptr : current();
    std::optional<std::vector<ServerImportTarget>> mapping;
    if (loaded)
        mapping = server_mapping(*loaded);
    if (!mapping) {
        // Nothing to judge; an earlier check must not land on top of this.
        m_checks->cancel();
        set_import_checking(false);
        set_import_room_text(QString());
        clear_check();
        after_check();
        return;
    }
    // The settings are read here, on the store's own thread; the check reads the rest through
    // a connection of its own (the in-memory store's is lent, and the check then runs here).
    Store& store = m_workspace.store();
    set_import_checking(true);
    m_checks->start({.connection = ImportConnection(store),
                     .table = loaded->table,
                     .mapping = std::move(*mapping),
                     .defaults = server_defaults(store)});
}

void ImportController::checked(const ImportCheckOutcome& outcome) {
    set_import_checking(false);
    set_import_room_text(outcome.room_text);
    // Said at once, not only when Import is pressed; a mapping that passes again takes back
    // what was said of the one before.
    if (!outcome.columns_refusal.isEmpty())
        set_import_status(outcome.columns_refusal);
    else if (import_status() == m_columns_refusal)
        set_import_status(QString());
    m_columns_refusal = outcome.columns_refusal;
    if (!outcome.planned) {
        clear_check();
    } else {
        // In place, by key: the row the user is on in either list keeps its delegate.
        import_problem_rows()->update_by_key(outcome.problems, &ImportProblemRow::place);
        import_preview_rows()->update_by_key(outcome.preview, &ImportPreviewRow::row);
        set_import_refusal_text(outcome.refusal_text);
        set_import_skip_text(outcome.skip_text);
        if (outcome.problems.empty() && import_view() == QLatin1String("problems"))
            set_import_view(QStringLiteral("columns"));
    }
    after_check();
}

void ImportController::stop_check() {
    m_checks->cancel();
    set_import_checking(false);
    m_after_check = AfterCheck::Nothing;
}

void ImportController::after_check() {
    switch (std::exchange(m_after_check, AfterCheck::Nothing)) {
    case AfterCheck::Nothing:
        return;
    case AfterCheck::Import:
        start_import(InvalidRows::RefuseAll);
        return;
    case AfterCheck::ImportSkipping:
        start_import(InvalidRows::Skip);
        return;
    case AfterCheck::ShowRefusal:
        // The store changed under the dialog and the write found rows the check had passed.
        if (!import_refusal_text().isEmpty())
            refuse_invalid_rows();
        return;
    }
}

void ImportController::clear_check_rows() {
    import_problem_rows()->update_by_key(QList<ImportProblemRow>{}, &ImportProblemRow::place);
    import_preview_rows()->update_by_key(QList<ImportPreviewRow>{}, &ImportPreviewRow::row);
    set_import_refusal_text(QString());
    set_import_skip_text(QString());
}

void ImportController::clear_check() {
    clear_check_rows();
    if (import_view() == QLatin1String("problems"))
        set_import_view(QStringLiteral("columns"));
}

void ImportController::show_mapping(const LoadedImport& loaded) {
    const ImportTable& table = *loaded.table;
    QList<ui::ImportColumnRow> rows;
    rows.reserve(static_cast<qsizetype>(table.headers.size()));
    for (std::size_t column = 0; column < table.headers.size(); ++column)
        rows.append({.examples = to_qstring(import_column_samples(table, column)),
                     .header = to_qstring(shown_cell(table.headers[column])),
                     .column = static_cast<int>(column),
                     .target = static_cast<int>(loaded.targets[column])});
    // By column: a row whose target changes keeps its delegate, so the drop-down the user is on
    // keeps the keyboard.
    import_mapping_rows()->update_by_key(std::move(rows), &ui::ImportColumnRow::column);
}

ImportController::LoadedImport* ImportController::current() {
    std::optional<LoadedImport>& loaded =
        import_target_is_sites() ? m_site_import : m_server_import;
    return loaded ? &*loaded : nullptr;
}

void ImportController::refresh_import_preview() {
    LoadedImport* loaded = current();
    if (!loaded || busy())
        return;
    loaded->targets = import_target_is_sites()
                          ? guess_site_import_targets(loaded->table->headers)
                          : guess_server_import_targets(*loaded->table, loaded->columns);
    set_import_mapping_recalled(false);
    show_mapping(*loaded);
    set_import_status(QString());
    check();
}

void ImportController::set_import_column_target(int column, int target) {
    LoadedImport* loaded = current();
    if (!loaded || busy())
        return;
    const auto place = static_cast<std::size_t>(std::max(column, 0));
    if (place >= loaded->targets.size())
        return;
    const int chosen = std::max(target, 0);
    loaded->targets[place] = static_cast<std::size_t>(chosen);
    // The row holds the choice too: an "Auto match" back to the targets shown before the choice
    // is then a change of that row, which the row's drop-down follows.
    QList<ui::ImportColumnRow> rows = import_mapping_rows_list();
    if (std::cmp_less(place, rows.size())) {
        rows[static_cast<qsizetype>(place)].target = chosen;
        import_mapping_rows()->update_by_key(std::move(rows), &ui::ImportColumnRow::column);
    }
    check();
}

std::optional<std::vector<ServerImportTarget>>
ImportController::server_mapping(const LoadedImport& loaded) const {
    std::vector<ServerImportTarget> mapping;
    mapping.reserve(loaded.targets.size());
    for (std::size_t column = 0; column < loaded.targets.size(); ++column) {
        std::optional<ServerImportTarget> target =
            server_import_target(column, loaded.targets[column], loaded.columns, *loaded.table);
        if (!target)
            return std::nullopt;
        mapping.push_back(std::move(*target));
    }
    return mapping;
}

ServerImportDefaults ImportController::server_defaults(Store& store) const {
    return {
        .name = to_utf8(server_default_name()),
        .tags = to_utf8(server_default_tags()),
        .ip_address = to_utf8(server_default_ip_address()),
        .ports = to_utf8(server_default_ports()),
        .environment = to_utf8(server_default_environment()),
        .status = to_utf8(server_default_status()),
        // The dialog offers no default purpose: an empty cell stays empty.
        .purpose = {},
        .import_duplicate_policy = load_settings(store).import_duplicate_policy,
    };
}

std::optional<BackgroundImport::Work>
ImportController::import_work(const LoadedImport& loaded, bool sites, InvalidRows invalid_rows) {
    // Everything the write needs is read here, on the window's thread; the write itself only
    // touches the store through its own connection and its own copies.
    Store& store = m_workspace.store();
    const ImportConnection connection(store);
    const std::vector<std::string> headers = loaded.table->headers;
    if (!sites) {
        std::optional<std::vector<ServerImportTarget>> mapping = server_mapping(loaded);
        if (!mapping)
            return std::nullopt;
        m_running_counts = std::make_shared<ImportCounts>();
        return [connection, headers, table = loaded.table, mapping = std::move(*mapping),
                defaults = server_defaults(store), invalid_rows, counts = m_running_counts](
                   const ImportProgress& progress) -> Result<std::uint64_t> {
            return connection.run<std::uint64_t>(true, [&](Store& writer) -> Result<std::uint64_t> {
                // The whole table is checked again inside the write's transaction: what was
                // shown is what is written, or the import is refused.
                NORVA_TRY(*counts, import_servers(writer, *table, mapping, defaults, invalid_rows,
                                                  progress));
                // A mapping that could not be kept only means the next load proposes one
                // afresh; the import itself is committed and is what the status line reports.
                (void)remember_server_mapping(writer, headers, mapping);
                return counts->written();
            });
        };
    }
    std::vector<SiteImportTarget> mapping;
    mapping.reserve(loaded.targets.size());
    for (std::size_t place : loaded.targets) {
        std::optional<SiteImportTarget> target = site_import_target(place);
        if (!target)
            return std::nullopt;
        mapping.push_back(*target);
    }
    SiteImportDefaults defaults{
        .environment = to_utf8(site_default_environment()),
        .status = to_utf8(site_default_status()),
        .purpose = {},
        .tags = to_utf8(site_default_tags()),
        .import_duplicate_policy = load_settings(store).import_duplicate_policy,
    };
    return [connection, headers, table = loaded.table, mapping = std::move(mapping),
            defaults = std::move(defaults)](const ImportProgress& progress) {
        return connection.run<std::uint64_t>(true, [&](Store& writer) -> Result<std::uint64_t> {
            NORVA_TRY(const std::uint64_t imported,
                      import_sites(writer, *table, mapping, defaults, progress));
            (void)remember_site_mapping(writer, headers, mapping);
            return imported;
        });
    };
}

void ImportController::run_import() {
    start_import(InvalidRows::RefuseAll);
}

void ImportController::run_import_skipping_invalid() {
    // Sites are imported whole or not at all.
    if (import_target_is_sites())
        return;
    start_import(InvalidRows::Skip);
}

void ImportController::refuse_invalid_rows() {
    set_import_status(import_refusal_text() +
                      QStringLiteral(". Nothing was imported: correct the file, or "
                                     "import only the valid rows."));
    set_import_view(QStringLiteral("problems"));
}

void ImportController::start_import(InvalidRows invalid_rows) {
    // One write at a time: the dialog waits for the one under way.
    if (busy())
        return;
    const bool sites = import_target_is_sites();
    LoadedImport* loaded = current();
    // A table the dialog does not show as loaded, from the path it shows, is never imported.
    if (!loaded || !import_loaded() || loaded->path != import_file_path()) {
        set_import_status(QStringLiteral("Load a file before importing"));
        return;
    }
    // What the press decides on is the check of what is shown: it goes on once that is in.
    if (import_checking()) {
        m_after_check =
            invalid_rows == InvalidRows::Skip ? AfterCheck::ImportSkipping : AfterCheck::Import;
        return;
    }
    // The check shown is the one of the mapping and defaults shown (it follows every change of
    // them), so it is not made again here on the window's thread: the write checks the whole
    // table again inside its transaction, and a refusal there is shown as this one is.
    if (!sites && invalid_rows == InvalidRows::RefuseAll && !import_refusal_text().isEmpty()) {
        refuse_invalid_rows();
        return;
    }
    std::optional<BackgroundImport::Work> work = import_work(*loaded, sites, invalid_rows);
    if (!work) {
        set_import_status(QStringLiteral("A column mapping is no longer valid"));
        return;
    }
    set_import_status(QString());
    set_import_progress_text(
        to_qstring(norva::import_progress_text(0, loaded->table->rows.size())));
    set_import_running(true);
    m_running_sites = sites;
    m_running_invalid_rows = invalid_rows;
    // The write's thread only posts to this object; the object outlives the thread (the
    // running import is joined before anything else of it goes), and what is posted to it after
    // it is gone is dropped.
    m_running = std::make_unique<BackgroundImport>(
        [this, work = std::move(*work)](const ImportProgress& progress) {
            Result<std::uint64_t> imported = work(progress);
            QMetaObject::invokeMethod(this, &ImportController::import_ended, Qt::QueuedConnection);
            return imported;
        },
        [this](std::size_t done, std::size_t total) {
            QMetaObject::invokeMethod(
                this,
                [this, done, total] {
                    if (m_running)
                        set_import_progress_text(
                            to_qstring(norva::import_progress_text(done, total)));
                },
                Qt::QueuedConnection);
        });
}

void ImportController::import_ended() {
    if (!m_running)
        return;
    const Result<std::uint64_t> imported = m_running->wait();
    m_running.reset();
    const std::shared_ptr<ImportCounts> counts = std::move(m_running_counts);
    const bool sites = m_running_sites;
    if (!imported) {
        set_import_running(false);
        set_import_progress_text(QString());
        set_import_status(to_qstring(error_message(imported.error())));
        if (!sites && m_running_invalid_rows == InvalidRows::RefuseAll)
            m_after_check = AfterCheck::ShowRefusal;
        check();
        return;
    }
    const QString done = sites || !counts ? imported_text(*imported, sites)
                                          : to_qstring(import_counts_text(*counts));
    // The page is read again off this thread, from a mark taken now: a write made after it (by
    // this program or another) makes the page read the store once more.
    Store& store = m_workspace.store();
    const Result<StoreChangeMark> mark = store.change_mark();
    if (!mark) {
        finish_import(done, std::unexpected(mark.error()));
        return;
    }
    const ImportConnection connection(store);
    m_page_read.emplace(PageRead{nullptr, *mark, done});
    // The page is built for the list state it has now; a change of it meanwhile builds the
    // page again from the records read.
    m_page_read->task = std::make_unique<BackgroundTask<Result<PageFill>>>(
        [this, connection, sites, site_state = m_sites.list_state()]() -> Result<PageFill> {
            Result<PageFill> read = read_page(connection, sites, m_servers, m_sites, site_state);
            QMetaObject::invokeMethod(this, &ImportController::page_read_ended,
                                      Qt::QueuedConnection);
            return read;
        });
}

void ImportController::page_read_ended() {
    if (!m_page_read)
        return;
    std::optional<Result<PageFill>> read = m_page_read->task->wait();
    PageRead ended = std::move(*m_page_read);
    m_page_read.reset();
    if (!read || !*read) {
        finish_import(ended.done, read ? Status(std::unexpected(read->error()))
                                       : fail(sql::misuse("the page was not read")));
        return;
    }
    finish_import(ended.done, read->value()(ended.mark));
}

void ImportController::finish_import(const QString& done, const Status& refreshed) {
    // Committed, the mapping kept with it: nothing may import these rows again, whatever the
    // rebuild did. Until now the area's actions waited for the rebuild.
    unload();
    if (!m_running_sites)
        m_window.set_show_guide(false);
    set_import_running(false);
    set_import_progress_text(QString());
    set_show_import(false);
    if (!refreshed) {
        show_status(m_window, done + QStringLiteral(". The list could not be refreshed: ") +
                                  to_qstring(error_message(refreshed.error())));
        return;
    }
    show_success(m_window, done);
}

void ImportController::save_import_template() {
    const bool sites = import_target_is_sites();
    const std::optional<QString> path =
        m_dialogs->choose_csv_target(sites ? QStringLiteral("norva-site-template.csv")
                                           : QStringLiteral("norva-server-template.csv"));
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

void ImportController::unload() {
    forget();
    set_import_loaded(false);
    set_import_row_count(0);
    import_mapping_rows()->update_by_key(QList<ImportColumnRow>{}, &ImportColumnRow::column);
}

void ImportController::forget() {
    m_loader->cancel();
    set_import_loading(false);
    stop_check();
    m_server_import.reset();
    m_site_import.reset();
    set_import_room_text(QString());
    set_import_mapping_recalled(false);
    clear_check();
}

} // namespace norva::ui
