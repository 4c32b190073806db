#pragma once

#include "base/app_error.hpp"
#include "import/import_progress.hpp"
#include "import/import_table.hpp"
#include "import/server_import.hpp"
#include "servers/servers.hpp"
#include "ui/areas/import_area.hpp"
#include "ui/common/workspace.hpp"
#include "ui/import/import_check_runner.hpp"
#include "ui/import/import_file_dialogs.hpp"
#include "ui/import/import_file_loader.hpp"
#include "ui/servers/servers_controller.hpp"
#include "ui/sites/sites_controller.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace norva::ui {

/// The Import area (QML `Import`): the import dialog. Reads the chosen file off the UI thread,
/// keeps the loaded table and its column mapping for each kind (servers, sites), and runs the
/// import into the store in use. The dialog's path and its defaults for empty cells are the
/// area's own properties; the window gives it the status line and the guide's flag.
///
/// A loaded table is only ever imported while the dialog shows it as loaded, read from the path
/// the dialog shows for the kind it shows: every opening of the dialog, an edit of the path, a
/// refused load, a switch of the store and a committed import forget it (its preview, problems
/// and row count with it), and drop the result of a read still running. A loaded servers table is
/// checked off the window's thread too; only the check of the table, mapping and defaults shown
/// last is ever shown, and a closing of the dialog drops the one under way.
class ImportController final : public ui::ImportArea {
    Q_OBJECT

  public:
    ImportController(ui::AppWindowState& window, Workspace& workspace, ServersController& servers,
                     SitesController& sites, std::unique_ptr<ImportFileDialogs> dialogs,
                     std::unique_ptr<ImportFileLoader> loader = nullptr,
                     std::unique_ptr<ImportCheckRunner> checks = nullptr,
                     QObject* parent = nullptr);

    // The area's actions.

    /// Forget any loaded table and a read under way, empty the message, put back the defaults
    /// of the kind (`sites` or servers) and open the dialog. The path stays as it was.
    void open_import_dialog(bool sites) override;
    /// Close the dialog, dropping a check under way and an Import waiting for it; what the
    /// dialog holds is forgotten at the next opening. Not while the import's write runs.
    void close_import_dialog() override;
    /// A chosen table's path goes into `import_file_path`; a cancelled choice changes nothing.
    void choose_import_file() override;
    /// Clear the dialog's message and start reading `import_file_path` for the current kind
    /// (`import_loading` while it runs). When it is read the mapping rows, the choices and
    /// `import_loaded` follow, and a servers table's check starts (`import_checking` until its
    /// problems and preview are in, those of the table before emptied meanwhile); a refusal
    /// shows in `import_status` and forgets the table loaded before, so Import waits for a load
    /// that succeeds.
    void load_import_file() override;
    /// Stop waiting for the read under way: its result is dropped, and what was loaded before
    /// stays.
    void stop_import_load() override;
    /// "Auto match": propose the mapping of the loaded table again.
    void refresh_import_preview() override;
    /// Store the target of one column (negatives count as 0; a column beyond the table changes
    /// nothing).
    void set_import_column_target(int column, int target) override;
    /// Import the loaded table with its mapping, the dialog's defaults and the stored duplicate
    /// policy. A servers table is checked whole first (a press while its check runs is acted on
    /// once the check is in): while any row is refused nothing is written, the dialog's message
    /// says how many rows cannot be imported and the dialog shows its problems (the check shown
    /// decides at once; the write checks again in its transaction). The write runs on a thread of
    /// its own, over a connection of its own to a store on disk (`import_running`, with its
    /// progress in `import_progress_text`); until it and the page's read after it end every action
    /// of the area does nothing, so nothing else of the area uses the store meanwhile. A refusal
    /// shows in `import_status` and keeps everything. Once the import is committed, with its
    /// mapping remembered for the header row in the write's thread, the table is forgotten, so the
    /// same rows can never be imported twice; the Servers page is read off the window's thread and
    /// its rows changed in place, then the dialog closes and the status line says what was added,
    /// updated and skipped (servers) or how many sites were imported, with a failed rebuild's
    /// message when there is one.
    void run_import() override;
    /// As `run_import`, for a servers table with refused rows: the rows that pass the check are
    /// written in one transaction and the refused ones skipped.
    void run_import_skipping_invalid() override;
    /// Save the example CSV file of the current kind where the user says.
    void save_import_template() override;

  private:
    struct LoadedImport {
        /// The dialog's path it was read from.
        QString path;
        std::shared_ptr<const ImportTable> table;
        std::vector<std::size_t> targets;
        std::vector<CustomColumn> columns; ///< servers: the columns known when it was loaded
    };

    /// What follows the check under way once it is in.
    enum class AfterCheck { Nothing, Import, ImportSkipping, ShowRefusal };
    /// How the page an import filled is rebuilt on the window's thread, from what was read
    /// elsewhere, once it is given the store's change mark from before that read.
    using PageFill = std::function<Status(const StoreChangeMark&)>;

    void delivered(const ImportLoadOutcome& outcome);
    /// Forget both kinds' tables and any read in progress.
    void forget();
    /// As `forget`, and the dialog shows nothing loaded: no mapping, preview, problems or row
    /// count, and Import waits for the next load that succeeds.
    void unload();
    /// The path shown changed: what was read from another path is no longer the dialog's.
    void path_edited();
    void show_mapping(const LoadedImport& loaded);
    /// Start checking the loaded servers table under the mapping and defaults shown (a check
    /// under way is superseded); its outcome says what the import would make of it.
    void check();
    /// Show a check's outcome: the room in the inventory, the problems, the preview; then do
    /// what waited for it.
    void checked(const ImportCheckOutcome& outcome);
    /// Drop the check under way and what waited for it.
    void stop_check();
    /// Do what waited for the check, now that it is in.
    void after_check();
    /// Empty the problems, the preview and the offer to skip.
    void clear_check();
    /// As `clear_check`, keeping the list shown: a check is about to fill them again.
    void clear_check_rows();
    /// Start the write of the current kind's table (`invalid_rows` for servers).
    void start_import(InvalidRows invalid_rows);
    /// The servers mapping of the loaded table; nothing when a target no longer names a field.
    [[nodiscard]] std::optional<std::vector<ServerImportTarget>>
    server_mapping(const LoadedImport& loaded) const;
    [[nodiscard]] ServerImportDefaults server_defaults(Store& store) const;
    /// The write of the kind's import, ready to run on another thread; nothing when a stored
    /// target no longer names a field.
    [[nodiscard]] std::optional<BackgroundImport::Work>
    import_work(const LoadedImport& loaded, bool sites, InvalidRows invalid_rows);
    /// The write has ended (posted by its thread): a refusal is shown; a committed import
    /// starts the read of its page (Servers or Sites) off this thread.
    void import_ended();
    /// The page's read after a committed import has ended (posted by its thread).
    void page_read_ended();
    /// The dialog closes and the status line says what was imported, with the rebuild's
    /// failure when there is one.
    void finish_import(const QString& done, const Status& refreshed);
    /// Say that refused rows stop the import and show them.
    void refuse_invalid_rows();
    /// A write, or the page read after it, is under way: the area's actions do nothing.
    [[nodiscard]] bool busy() const { return m_running || m_page_read; }
    LoadedImport* current();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    ServersController& m_servers;
    SitesController& m_sites;
    std::unique_ptr<ImportFileDialogs> m_dialogs;
    std::unique_ptr<ImportFileLoader> m_loader;
    /// The custom-column refusal the last check showed in the status, if any.
    QString m_columns_refusal;
    std::unique_ptr<ImportCheckRunner> m_checks;
    AfterCheck m_after_check = AfterCheck::Nothing;
    std::optional<LoadedImport> m_server_import;
    std::optional<LoadedImport> m_site_import;
    /// The columns could not be listed when the read in progress began (servers).
    std::optional<AppError> m_columns_error;
    /// The path the read in progress was started for.
    QString m_loading_path;
    bool m_running_sites = false;
    InvalidRows m_running_invalid_rows = InvalidRows::RefuseAll;
    /// What the running servers write made of the rows, filled in by its thread before it ends.
    std::shared_ptr<ImportCounts> m_running_counts;
    /// The read of the imported kind's page after a committed import, from the store's change
    /// mark taken when the write had ended, with the result line to show once it is in.
    struct PageRead {
        std::unique_ptr<BackgroundTask<Result<PageFill>>> task;
        StoreChangeMark mark;
        QString done;
    };
    /// The write under way, then the page read. Declared last, so they end before anything
    /// they post to goes.
    std::unique_ptr<BackgroundImport> m_running;
    std::optional<PageRead> m_page_read;
};

} // namespace norva::ui
