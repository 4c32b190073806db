/*
 * Saves the panel's record together with its hosts, responsibility data and account change,
 * reveals a saved account for a limited time, and adds or removes service relations. A save turns
 * the form into a credential change, writes everything in one store call, then hands the saved id
 * to the page through optional hooks: first to update its cache, then to reopen the entry. An
 * unlock keeps digests of the two texts it revealed, and the re-lock uses them to clear only
 * fields the user has not retyped. Saving, re-locking and a switch from service to domain all
 * discard those digests and stop the timer.
 */
#include "shell/inventory_editor_controller.hpp"

#include "inventory/access_account.hpp"
#include "inventory/service_relations.hpp"
#include "platform/credential_protection.hpp"
#include "platform/secret_bytes.hpp"
#include "shell/qt_text.hpp"
#include "shell/responsibility_records.hpp"
#include "shell/status_line.hpp"

#include <QCryptographicHash>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace norva::shell {
namespace {

using Window = ui::AppWindowCallbacks;

/// A text's UTF-8 bytes in a buffer that wipes itself; the conversion's own copy is wiped too.
platform::SecretBytes secret_utf8(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // The secret takes its copy before the wipe below; the other way round it would hold only
    // wiped bytes.
    platform::SecretBytes secret(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size()));
    platform::wipe(std::span<char>(bytes.data(), static_cast<std::size_t>(bytes.size())));
    return secret;
}

// A SHA-256 digest is 32 bytes even for an empty text, so an empty stored digest can only mean
// that nothing is unlocked.
QByteArray digest_of(const QString& text) {
    const platform::SecretBytes bytes = secret_utf8(text);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(bytes.view().data(), static_cast<qsizetype>(bytes.size())));
    return hash.result();
}

// Ids of the ticked hosts in the picker's row order; empty when none is ticked.
std::vector<std::int64_t> selected_host_ids(const ui::AppWindowState& window) {
    std::vector<std::int64_t> ids;
    for (const ui::InventoryChoice& choice :
         window.inventory_host_choices()->rows<ui::InventoryChoice>())
        if (choice.selected)
            ids.push_back(choice.id);
    return ids;
}

} // namespace

Result<CredentialChange> credential_change_from_form(bool remove, const QString& user_name,
                                                     const QString& secret) {
    // Removal wins over anything typed. After it, two empty fields keep the saved account, one
    // filled field is refused, and two filled fields are sealed into a replacement.
    if (remove)
        return ClearCredentials{};
    if (user_name.isEmpty() && secret.isEmpty())
        return KeepCredentials{};
    // The both-empty case has already returned, so this catches exactly one missing text, such as
    // user "root" with no password.
    if (user_name.isEmpty() || secret.isEmpty())
        return fail(invalid("Enter both username and password to replace the saved account"));
    // A sealing failure returns from here, so no half-made replacement reaches the save.
    NORVA_TRY(std::vector<std::uint8_t> blob,
              seal_access_account(secret_utf8(user_name), secret_utf8(secret)));
    return ReplaceCredentials{std::move(blob)};
}

Details details_from_record(const ui::InventoryRecord& record) {
    Details details;
    details.name = to_utf8(record.name);
    details.address = to_utf8(record.address);
    details.version = to_utf8(record.version);
    details.ports = to_utf8(record.ports);
    details.parent = to_utf8(record.parent);
    details.registrar = to_utf8(record.registrar);
    details.registered = to_utf8(record.registered);
    details.expires = to_utf8(record.expires);
    details.cdn = to_utf8(record.cdn);
    details.business = to_utf8(record.business);
    details.tags = to_utf8(record.tags);
    details.notes = to_utf8(record.notes);
    details.protocol = to_utf8(record.protocol);
    details.transport = to_utf8(record.transport);
    // Saving from the form writes this flag as false, whatever the entry held before.
    details.pending_confirmation = false;
    return details;
}

InventoryEditorController::InventoryEditorController(ui::AppWindowState& window,
                                                     Workspace& workspace, ui::TimerFactory& timers,
                                                     InventoryEditorHooks hooks, QObject* parent)
    : QObject(parent), m_window(window), m_workspace(workspace), m_hooks(std::move(hooks)),
      m_record_kind(window.inventory_record().kind) {
    // The timer's callback can outlive the controller, so it reaches it through a QPointer that
    // turns null on destruction.
    QPointer<InventoryEditorController> self(this);
    m_relock_timer = timers.create_timer(true, [self] {
        if (self)
            self->relock();
    });
    connect(&window, &Window::save_inventory_entry_requested, this,
            &InventoryEditorController::save_entry);
    connect(&window, &Window::unlock_credentials_requested, this,
            &InventoryEditorController::unlock_credentials);
    connect(&window, &Window::add_service_relation_requested, this,
            &InventoryEditorController::add_relation);
    connect(&window, &Window::remove_service_relation_requested, this,
            &InventoryEditorController::remove_relation);
    connect(&window, &ui::AppWindowProperties::inventory_record_changed, this,
            &InventoryEditorController::record_changed);
}

InventoryEditorController::~InventoryEditorController() = default;

void InventoryEditorController::set_hooks(InventoryEditorHooks hooks) {
    m_hooks = std::move(hooks);
}

void InventoryEditorController::save_entry() {
    const ui::InventoryRecord record = m_window.inventory_record();
    // A new account is sealed here and opened again by the store's check of the blob: one
    // fetch of the user's key serves both, and the key is wiped when the save is done.
    std::optional<platform::CredentialSession> credential_session(std::in_place);
    CredentialChange credentials = KeepCredentials{};
    // Domains carry no account: for any other kind the change stays KeepCredentials and the
    // account fields are not read.
    if (record.kind == 0) {
        Result<CredentialChange> change =
            credential_change_from_form(m_window.remove_saved_account(),
                                        m_window.account_user_name(), m_window.account_secret());
        if (!change) {
            show_status(m_window, change.error());
            return;
        }
        credentials = std::move(*change);
    }
    const std::vector<std::int64_t> hosts = selected_host_ids(m_window);
    Store& store = m_workspace.store();
    // The marks around the save tell the page that nothing but this save wrote in between.
    const Result<StoreChangeMark> before = store.change_mark();
    const Result<std::int64_t> saved = save_inventory_record(
        store, record.id, record.kind, details_from_record(record), hosts, credentials,
        responsibility_input_from_record(m_window.inventory_responsibility()));
    // Ended before the hooks run, so the key is not held while the page reopens the entry.
    credential_session.reset();
    // Wiped before the result is checked, so a failed save clears the blob too.
    if (auto* blob = std::get_if<ReplaceCredentials>(&credentials))
        platform::wipe(std::span<std::uint8_t>(blob->protected_blob));
    // On failure the form keeps what was typed, account included, so the user can correct it and
    // save again.
    if (!saved) {
        show_status(m_window, saved.error());
        return;
    }
    // The page can update itself for this save alone only with both marks. If either could not be
    // read the hook is skipped, and the save still counts.
    if (m_hooks.entry_saved && before) {
        if (const Result<StoreChangeMark> after = store.change_mark(); after)
            m_hooks.entry_saved(*saved, *before, *after);
    }

    // The timer and digests go first, then the fields, so no re-lock is left pending when the
    // entry reopens.
    forget_unlocked();
    clear_revealed_credentials(m_window);
    if (m_hooks.open_entry) {
        // The record is already stored at this point; a failure here replaces the success message
        // but undoes nothing.
        if (const Status opened = m_hooks.open_entry(*saved); !opened) {
            show_status(m_window, opened.error());
            return;
        }
    }
    show_success(m_window, QStringLiteral("Inventory saved"));
}

void InventoryEditorController::unlock_credentials() {
    Result<AccessAccount> account =
        load_credentials(m_workspace.store(), m_window.inventory_record().id);
    // A failed unlock returns before the form, the digests or the timer are touched.
    if (!account) {
        show_status(m_window, account.error());
        return;
    }
    const QString user_name = to_qstring(account->user_name);
    const QString secret = to_qstring(account->secret.view());
    // The window's copies are made above, so the decrypted originals can be wiped before anything
    // else happens.
    platform::wipe(std::span<char>(account->user_name.data(), account->user_name.size()));
    account->secret.clear();

    // What the form held (typed or unlocked before) is overwritten, not just let go.
    forget_account_user_name(m_window);
    forget_account_secret(m_window);
    m_window.set_account_user_name(user_name);
    m_window.set_account_secret(secret);
    // Digests are enough to recognise the revealed texts later, without this controller keeping
    // the texts themselves.
    m_unlocked_user_digest = digest_of(user_name);
    m_unlocked_secret_digest = digest_of(secret);
    m_relock_timer->start(kUnlockedAccountLifetime);
    show_success(m_window, QStringLiteral("Credentials unlocked for 30 seconds"));
}

void InventoryEditorController::relock() {
    // Each field is judged alone. If the user unlocks an account and types a new password over the
    // old one, the user name still matches and is cleared, while the new password stays for the
    // coming save.
    if (!m_unlocked_user_digest.isEmpty() &&
        digest_of(m_window.account_user_name()) == m_unlocked_user_digest)
        forget_account_user_name(m_window);
    if (!m_unlocked_secret_digest.isEmpty() &&
        digest_of(m_window.account_secret()) == m_unlocked_secret_digest)
        forget_account_secret(m_window);
    // Lowered even when a retyped text stays, because what remains is the user's input and not the
    // revealed account.
    m_window.set_credentials_unlocked(false);
    forget_unlocked();
}

void InventoryEditorController::forget_unlocked() {
    // Stopping the timer belongs with clearing the digests: with no revealed text on record, a
    // re-lock has nothing to compare.
    m_relock_timer->stop();
    m_unlocked_user_digest.clear();
    m_unlocked_secret_digest.clear();
}

void InventoryEditorController::add_relation() {
    const auto* targets = m_window.relation_target_choices();
    // A negative index, meaning no selection, counts as the first row. With no targets the count
    // is 0, so 0 >= 0 shows the message below; an index left over from a longer list is caught the
    // same way.
    const int index = std::max(m_window.relation_target_index(), 0);
    if (index >= targets->count()) {
        show_status(m_window, QStringLiteral("Add another service first"));
        return;
    }
    const ui::InventoryChoice target = targets->row<ui::InventoryChoice>(index);
    const Status added =
        add_service_relation(m_workspace.store(), m_window.inventory_record().id, target.id,
                             m_window.relation_kind_index(), to_utf8(m_window.relation_notes()));
    if (!added) {
        show_status(m_window, added.error());
        return;
    }
    // Cleared only after the relation is stored, so a refused one keeps its notes for another try.
    m_window.set_relation_notes(QString());
    // Rebuilds the page so the new relation shows; without the hook the relation is stored but the
    // window is not updated.
    if (m_hooks.refresh_page)
        report_failure(m_window, m_hooks.refresh_page());
}

void InventoryEditorController::remove_relation(qint64 relation_id) {
    // The open entry's id goes along with the relation's id, so the store call knows which record
    // the removal was asked from.
    const Status removed =
        delete_service_relation(m_workspace.store(), relation_id, m_window.inventory_record().id);
    if (!removed) {
        show_status(m_window, removed.error());
        return;
    }
    if (m_hooks.refresh_page)
        report_failure(m_window, m_hooks.refresh_page());
}

void InventoryEditorController::record_changed() {
    const int kind = m_window.inventory_record().kind;
    // Compares with the kind seen at the last change. Going from 0 to 1 drops the account; 0 to 0
    // leaves it alone, so edits to a service keep a typed account, and 1 to 0 has nothing to drop.
    const bool became_domain = m_record_kind == 0 && kind != 0;
    // Updated on each change, not only on a switch, so the next comparison starts from the right
    // kind.
    m_record_kind = kind;
    if (became_domain) {
        forget_unlocked();
        clear_revealed_credentials(m_window);
    }
}

} // namespace norva::shell
