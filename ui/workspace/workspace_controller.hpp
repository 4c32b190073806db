#pragma once

#include "base/app_error.hpp"
#include "db/restore.hpp"
#include "db/settings.hpp"
#include "ui/areas/workspace_area.hpp"
#include "ui/common/workspace.hpp"
#include "ui/settings/settings_controller.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace norva::ui {

/// Fills a freshly opened demo store with the demo workspace's records.
using DemoSeeder = std::function<Status(Store&)>;

/// The Workspace area (QML `Workspace`): the demo workspace, the backups and their restore. After
/// each switch (a reset and a restore included) every page registered with `navigation` rebuilds
/// from the store now in use and empties its editors, then the option lists, the priority and
/// media values and the Projects and Operations views. Backups, and the copies a restore makes,
/// are made on a worker thread through a connection of their own, so the window goes on
/// answering; the result is reported when it is done.
class WorkspaceController final : public ui::WorkspaceArea {
    Q_OBJECT

  public:
    WorkspaceController(ui::AppWindowState& window, Workspace& workspace, Navigation& navigation,
                        SettingsController& settings, DemoSeeder seed, QObject* parent = nullptr);

    /// Set the user's store aside (still open) and work on a new in-memory store
    /// filled by the seeder, under the user's stored preferences (an unsaved preview ends).
    /// Does nothing while the demo is open; a failure changes nothing.
    void open_demo() override;
    /// Fill the demo store again (only while the demo is open).
    void reset_demo() override;
    /// Put the user's store back, drop the demo store and reload the preferences.
    void exit_demo() override;
    /// Start backing the open store up, keeping the Settings area's `backup_retention` (1..30)
    /// copies; the status line says the outcome when the copy is done. Does nothing while a
    /// backup or a restore runs; the demo store is refused at once.
    void create_backup() override;

    /// List the backups again and open the restore dialog, nothing chosen. Not in the demo.
    void open_restore() override;
    /// Close the restore dialog; not while a restore runs.
    void close_restore() override;
    /// Ask before the store is replaced by the chosen backup (one of the listed rows). A backup
    /// gone since it was listed is refused in `restore_message`, naming it; the list is read
    /// again and the choice dropped.
    void ask_restore() override;
    void back_from_restore_question() override;
    /// Once asked: verify the chosen backup and copy the store as it stands to the backups
    /// folder (on a worker thread), then replace the store by the backup and rebuild every page.
    /// A refusal keeps the dialog open with its reason and the store as it was.
    void restore_backup() override;

  private:
    /// What a switch of stores forgets, then every page rebuilt, under the stored preferences
    /// `shown`. An unsaved appearance preview ends with the switch (the Appearance area drops
    /// its mark), so its look goes with it: what the window shows is what is stored.
    void after_switch(const Preferences& shown);
    /// Every registered page rebuilt from the store in use (each empties its editors), then
    /// the option lists and the Projects and Operations views. The status line is emptied
    /// first, so what it says afterwards is what a rebuild could not read.
    void rebuild_pages();
    /// Say `done` in the status line; after what a rebuild could not read, when it failed.
    void say_switched(const QString& done);
    /// Close the window's cell editor and hide confirmations, which name records by id.
    void forget_pending_edits();
    /// Read the backups folder of the user's store into `backup_rows`; a choice no longer listed
    /// is dropped.
    void list_backups();
    /// The second half of a restore, on the window's thread, once the copies are made: the
    /// store closed, replaced and opened again, and every page rebuilt.
    void finish_restore(Result<PreparedRestore> prepared, Result<StoreChangeMark> mark_before);
    /// Put back a store when the restored one could not be opened, holding `lock` (the lock of
    /// the file put back); returns what to say.
    QString reopen_after_failed_restore(const std::filesystem::path& database_path,
                                        const AppError& error,
                                        std::optional<platform::InstanceLock> lock);

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    Navigation& m_navigation;
    SettingsController& m_settings;
    DemoSeeder m_seed;
};

} // namespace norva::ui
