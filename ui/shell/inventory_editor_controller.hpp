#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "inventory/inventory.hpp"
#include "shell/credential_lock.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"
#include "window/timer_factory.hpp"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace norva::shell {

/// What the record editor needs of the page that hosts it, after a change has been stored.
struct InventoryEditorHooks {
    /// Rebuild the inventory page's models (tables, pickers, relation rows) from the store.
    std::function<Status()> refresh_page;
    /// Load a stored entry into the record panel, with its responsibility data, and rebuild.
    std::function<Status(std::int64_t id)> open_entry;
    /// Entry `id` was saved, moving the store from `before` to `after` with nothing else
    /// written: what the page loaded at `before` needs reading again for that save alone.
    /// Runs before `open_entry`; optional.
    std::function<void(std::int64_t id, const StoreChangeMark& before,
                       const StoreChangeMark& after)>
        entry_saved = {};
};

/// The account form's texts as the save turns them into a change of the stored account:
/// `remove` wins over the texts; both texts empty keep the stored account; exactly one empty
/// is refused, as is a user name over 1024 or a secret over 4096 UTF-8 bytes; otherwise the
/// pair is sealed for the current user (the plain JSON pair is wiped before this returns).
/// Texts are taken as they stand, blanks included.
[[nodiscard]] Result<CredentialChange>
credential_change_from_form(bool remove, const QString& user_name, const QString& secret);

/// The entry's `Details` as the editor holds them; saving an entry confirms it, so the
/// pending flag is always false.
[[nodiscard]] Details details_from_record(const ui::InventoryRecord& record);

/// The record editor's side of the shell: saves the record panel's entry with its hosts, its
/// responsibility data and its access account, unlocks the saved account for a while, and
/// adds and removes the open service's relations. Outcomes go to the status line.
class InventoryEditorController : public QObject {
    Q_OBJECT

  public:
    InventoryEditorController(ui::AppWindowState& window, Workspace& workspace,
                              ui::TimerFactory& timers, InventoryEditorHooks hooks,
                              QObject* parent = nullptr);
    ~InventoryEditorController() override;

    /// Replace what runs after a stored change (the page controller's refresh and open).
    void set_hooks(InventoryEditorHooks hooks);

    // The window's callbacks.

    /// save_inventory_entry ("Save record" and "Confirm service"): store `inventory_record`
    /// (confirmed), the selected rows of `inventory_host_choices`, `inventory_responsibility`
    /// and, for a service, the account form's change. A domain has no account: its save
    /// neither reads nor refuses the account form. A refusal shows its message and changes
    /// nothing. On success the account form is emptied, the entry opened again and "Inventory
    /// saved" shown; when that opening fails, its failure is shown instead.
    void save_entry();
    /// unlock_credentials: put the open entry's saved account into the account form and
    /// shows "Credentials unlocked for 30 seconds"; 30 seconds after the latest unlock the
    /// unlocked texts are taken out again. A failure shows its message and changes nothing.
    void unlock_credentials();
    /// add_service_relation: relate the open service to the chosen target (a negative index
    /// counts as 0; no target there: "Add another service first"), with the chosen kind and
    /// notes. On success the page is rebuilt and the notes emptied; a failed rebuild is shown.
    void add_relation();
    /// remove_service_relation: remove the relation when the open entry is one of its ends
    /// (its mirrored link goes with it); then rebuild the page, a failure shown.
    void remove_relation(qint64 relation_id);

    /// The re-lock: the account texts that still hold what the last unlock put there are
    /// emptied and the plain view ends. Text typed since and the remove choice stay, so a
    /// save afterwards applies what the user entered.
    void relock();

  private:
    /// `inventory_record` changed: turning into a domain empties the account form, which a
    /// domain does not have.
    void record_changed();
    void forget_unlocked();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    InventoryEditorHooks m_hooks;
    std::unique_ptr<ui::Timer> m_relock_timer;
    /// Digests of the texts the last unlock filled in; the plain texts are kept nowhere else.
    QByteArray m_unlocked_user_digest;
    QByteArray m_unlocked_secret_digest;
    int m_record_kind = 0;
};

} // namespace norva::shell
