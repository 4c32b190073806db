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

#include <QByteArray>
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
/// This is the one path that reveals a saved account: its `CredentialLock` hides the account
/// again 30 seconds after the latest unlock or the latest showing of the texts in clear.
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
    /// unlocked for 30 seconds"; 30 seconds after the latest unlock the unlocked texts are
    /// taken out again. A failure shows its message and changes nothing.
    void unlock();
    /// The texts were shown in clear (`credentials_unlocked` became true): the re-lock comes
    /// 30 seconds from now.
    void shown_in_clear();
    /// The re-lock: the account texts that still hold what the last unlock put there are
    /// emptied and the plain view ends. Text typed since and the remove choice stay, so a
    /// save afterwards applies what the user entered.
    void relock();
    /// Forget the revealed or typed account (both texts, then the shown and remove-on-save
    /// flags) and the pending re-lock.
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
    ui::InventoryArea& m_area;
    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    CredentialLock m_lock;
    /// Digests of the texts the last unlock filled in; the plain texts are kept nowhere else.
    QByteArray m_unlocked_user_digest;
    QByteArray m_unlocked_secret_digest;
};

} // namespace norva::ui
