#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_labels.hpp"
#include "ui/areas/inventory_area.hpp"
#include "ui/common/timer_factory.hpp"
#include "ui/common/workspace.hpp"
#include "ui/inventory/credential_lock.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

#include <cstdint>
#include <optional>

namespace norva::ui {

/// The account form's texts as the save turns them into a change of the stored account:
/// `remove` wins over the texts; both texts empty keep the stored account; exactly one empty
/// is refused, as is a user name over 1024 or a secret over 4096 UTF-8 bytes; otherwise the
/// pair is sealed for the current user (the plain JSON pair is wiped before this returns).
/// Texts are taken as they stand, blanks included.
[[nodiscard]] Result<CredentialChange>
credential_change_from_form(bool remove, const QString& user_name, const QString& secret);

/// The record editor's side of the Inventory area: stores the panel's entry with its hosts,
/// its responsibility data and its access account, reveals the saved account for a while, and
/// adds and removes the open service's relations. It reads and writes the area's properties;
/// the area's controller holds it and does what follows a stored change (rebuilding the page,
/// opening the entry again). Only the unlock writes the status line itself.
///
/// This is the one path that reveals a saved account: its `CredentialLock` forgets the
/// account 30 seconds after the latest unlock, and ends a showing in clear 30 seconds after
/// it began.
class InventoryEditor {
  public:
    InventoryEditor(ui::InventoryArea& area, ui::AppWindowState& window, Workspace& workspace,
                    ui::TimerFactory& timers);

    /// What a successful save stored: the entry's id and, when both could be read, the
    /// store's change marks around the save (nothing else wrote in between).
    struct Saved {
        std::int64_t id = 0;
        std::optional<StoreChangeMark> before;
        std::optional<StoreChangeMark> after;
    };

    /// Store the record properties (confirmed), the chosen rows of `inventory_host_choices`,
    /// `inventory_responsibility` and, for a service, the account form's change. A domain has
    /// no account: its save neither reads nor refuses the account form. A refusal changes
    /// nothing. On success the account form is forgotten.
    [[nodiscard]] Result<Saved> save();

    /// Put the open entry's saved account into the account texts and show "Credentials
    /// unlocked for 30 seconds"; 30 seconds after the latest unlock the re-lock runs. A
    /// failure shows its message and changes nothing.
    void unlock();
    /// `credentials_unlocked` changed: shown in clear, the texts are hidden again 30 seconds
    /// after they were shown (showing them again while shown changes nothing). Showing never
    /// moves the re-lock.
    void showing_changed();
    /// The re-lock: the account is forgotten as `forget_account` forgets it, whatever was
    /// typed or chosen since the unlock, and the status line says so.
    void relock();
    /// Forget the revealed or typed account: the plain view ends, both texts are overwritten
    /// and emptied, the remove-on-save choice is cleared and no re-lock is pending. A notice
    /// of the unlock still on the status line goes with it.
    void forget_account();
    /// True while a re-lock is pending.
    [[nodiscard]] bool relock_pending() const { return m_lock.pending(); }

    /// Relate the open service to `target_id` with the chosen kind and notes; on success the
    /// notes are emptied.
    [[nodiscard]] Status add_relation(std::int64_t target_id);
    /// Remove the relation when the open entry is one of its ends (its mirrored link goes with
    /// it).
    [[nodiscard]] Status remove_relation(std::int64_t relation_id);

  private:
    /// Take `now` as the held copy of an account text, overwriting the one held before.
    static void hold_in_place(QString& held, const QString& now);

    ui::InventoryArea& m_area;
    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    CredentialLock m_lock;
    /// The account texts as the area last held them, sharing their buffers, so that a text the
    /// area gives up can be overwritten before it is freed.
    QString m_held_user_name;
    QString m_held_secret;
};

} // namespace norva::ui
