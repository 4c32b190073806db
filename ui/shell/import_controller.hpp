#pragma once

#include "base/app_error.hpp"
#include "import/import_table.hpp"
#include "servers/servers.hpp"
#include "servers/servers_controller.hpp"
#include "shell/import_file_dialogs.hpp"
#include "shell/import_file_loader.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace norva::shell {

/// The import dialog: reads the chosen file off the UI thread, keeps the loaded table and its
/// column mapping for each kind (servers, sites), and runs the import into the store in use.
///
/// A loaded table is only ever imported while the dialog shows it as loaded: every opening of
/// the dialog, a switch of the store and a committed import forget it, and drop the result of
/// a read still running.
class ImportController : public QObject {
    Q_OBJECT

  public:
    /// Rebuilds the Sites page after a site import; its failure goes to the status line.
    using PageRefresh = std::function<Status()>;

    ImportController(ui::AppWindowState& window, Workspace& workspace, ServersController& servers,
                     std::unique_ptr<ImportFileDialogs> dialogs,
                     std::unique_ptr<ImportFileLoader> loader = nullptr, QObject* parent = nullptr);

    /// What rebuilds the Sites page after a site import (nothing until one is given).
    void set_sites_refresh(PageRefresh refresh) { m_refresh_sites = std::move(refresh); }

    // The window's callbacks.

    /// choose_import_file: a chosen table's path goes into `import_file_path`.
    void choose_file();
    /// load_import_file: clear the dialog's message and start reading `path` for the current
    /// kind (`import_loading` while it runs). When it is read the mapping rows, the choices and
    /// `import_loaded` follow; a refusal shows in `import_status` and changes nothing else.
    void load_file(const QString& path);
    /// refresh_import_preview ("Auto match"): propose the mapping of the loaded table again.
    void refresh_preview();
    /// set_import_column_target: store the target of one column (negatives count as 0; a column
    /// beyond the table changes nothing).
    void set_column_target(int column, int target);
    /// run_import: import the loaded table with its mapping, the dialog's defaults and the
    /// stored duplicate policy. A refusal shows in `import_status` and keeps everything. Once the
    /// import is committed the dialog closes and the table is forgotten before the page is
    /// rebuilt, so the same rows can never be imported twice; "Imported N servers" (or sites)
    /// shows, together with a failed rebuild's message when there is one.
    void run();
    /// save_import_template: save the example CSV file of the current kind where the user says.
    void save_template();

  private:
    struct LoadedImport {
        std::shared_ptr<const ImportTable> table;
        std::vector<std::size_t> targets;
        std::vector<CustomColumn> columns; ///< servers: the columns known when it was loaded
    };

    void delivered(const ImportLoadOutcome& outcome);
    /// Forget both kinds' tables and any read in progress.
    void forget();
    void show_mapping(const LoadedImport& loaded);
    /// Run the import of the kind; nothing when a stored target no longer names a field.
    [[nodiscard]] std::optional<Result<std::uint64_t>>
    import_servers_now(const LoadedImport& loaded);
    [[nodiscard]] std::optional<Result<std::uint64_t>> import_sites_now(const LoadedImport& loaded);
    LoadedImport* current();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    ServersController& m_servers;
    std::unique_ptr<ImportFileDialogs> m_dialogs;
    std::unique_ptr<ImportFileLoader> m_loader;
    PageRefresh m_refresh_sites;
    std::optional<LoadedImport> m_server_import;
    std::optional<LoadedImport> m_site_import;
    /// The columns could not be listed when the read in progress began (servers).
    std::optional<AppError> m_columns_error;
};

} // namespace norva::shell
