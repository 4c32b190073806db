#include "ui/inventory/inventory_editor.hpp"

#include "inventory/access_account.hpp"
#include "inventory/service_relations.hpp"
#include "platform/credential_protection.hpp"
#include "platform/secret_bytes.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/responsibility_records.hpp"
#include "ui/common/secret_text.hpp"
#include "ui/inventory/inventory_models.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace norva::ui {
namespace {

/// Overwrite the account text where it lies (every copy sharing it reads zeros), then empty the
/// area's property.
void forget_user_name(ui::InventoryArea& area) {
    QString held = area.account_user_name();
    wipe_text(held);
    area.set_account_user_name(QString());
}

void forget_secret(ui::InventoryArea& area) {
    QString held = area.account_secret();
    wipe_text(held);
    area.set_account_secret(QString());
}

const QString kUnlockedNotice = QStringLiteral("Credentials unlocked for 30 seconds");

std::vector<std::int64_t> chosen_host_ids(const ui::InventoryArea& area) {
    std::vector<std::int64_t> ids;
    for (const ui::InventoryChoice& choice : area.inventory_host_choices_list())
        if (choice.selected)
            ids.push_back(choice.id);
    return ids;
}

} // namespace

Result<CredentialChange> credential_change_from_form(bool remove, const QString& user_name,
                                                     const QString& secret) {
    if (remove)
        return ClearCredentials{};
    if (user_name.isEmpty() && secret.isEmpty())
        return KeepCredentials{};
    if (user_name.isEmpty() || secret.isEmpty())
        return fail(invalid("Enter both username and password to replace the saved account"));
    NORVA_TRY(std::vector<std::uint8_t> blob,
              seal_access_account(secret_utf8(user_name), secret_utf8(secret)));
    return ReplaceCredentials{std::move(blob)};
}

InventoryEditor::InventoryEditor(ui::InventoryArea& area, ui::AppWindowState& window,
                                 Workspace& workspace, ui::TimerFactory& timers)
    : m_area(area), m_window(window), m_workspace(workspace),
      // The editor lives as long as its controller, which owns the lock's timer through it.
      m_lock(
          timers, [this] { relock(); }, [this] { m_area.set_credentials_unlocked(false); }) {
    QObject::connect(&m_area, &ui::InventoryArea::account_user_name_changed, &m_area,
                     [this] { hold_in_place(m_held_user_name, m_area.account_user_name()); });
    QObject::connect(&m_area, &ui::InventoryArea::account_secret_changed, &m_area,
                     [this] { hold_in_place(m_held_secret, m_area.account_secret()); });
}

void InventoryEditor::hold_in_place(QString& held, const QString& now) {
    // Each keystroke gives the area a new text and lets the one before go: overwritten while
    // still held here, it reaches the allocator as zeros, not as a piece of the secret. The
    // fields already follow the new text, so nothing reads the old one any more.
    QString before = std::exchange(held, now);
    if (before.constData() != held.constData())
        wipe_text(before);
}

Result<InventoryEditor::Saved> InventoryEditor::save() {
    const std::int32_t kind = m_area.record_kind();
    // A new account is sealed here and opened again by the store's check of the blob: one
    // fetch of the user's key serves both, and the key is wiped when the save is done.
    std::optional<platform::CredentialSession> credential_session(std::in_place);
    CredentialChange credentials = KeepCredentials{};
    if (kind == 0) {
        NORVA_TRY(credentials,
                  credential_change_from_form(m_area.remove_saved_account(),
                                              m_area.account_user_name(), m_area.account_secret()));
    }
    Store& store = m_workspace.store();
    Saved saved;
    // The marks around the save tell the page that nothing but this save wrote in between.
    if (Result<StoreChangeMark> before = store.change_mark(); before)
        saved.before = *before;
    const Result<std::int64_t> id = save_inventory_record(
        store, m_area.record_id(), kind, details_from_record(m_area), chosen_host_ids(m_area),
        credentials, responsibility_input_from_record(m_area.inventory_responsibility()));
    credential_session.reset();
    if (auto* blob = std::get_if<ReplaceCredentials>(&credentials))
        platform::wipe(std::span<std::uint8_t>(blob->protected_blob));
    if (!id)
        return fail(id.error());
    saved.id = *id;
    if (saved.before) {
        if (Result<StoreChangeMark> after = store.change_mark(); after)
            saved.after = *after;
    }
    forget_account();
    return saved;
}

void InventoryEditor::unlock() {
    Result<AccessAccount> account = load_credentials(m_workspace.store(), m_area.record_id());
    if (!account) {
        show_status(m_window, account.error());
        return;
    }
    const QString user_name = to_qstring(account->user_name);
    const QString secret = to_qstring(account->secret.view());
    platform::wipe(std::span<char>(account->user_name.data(), account->user_name.size()));
    account->secret.clear();

    // What the form held (typed or unlocked before) is overwritten, not just let go.
    forget_user_name(m_area);
    forget_secret(m_area);
    m_area.set_account_user_name(user_name);
    m_area.set_account_secret(secret);
    m_lock.unlocked();
    show_success(m_window, kUnlockedNotice);
}

void InventoryEditor::showing_changed() {
    if (m_area.credentials_unlocked())
        m_lock.shown();
    else
        m_lock.hidden();
}

void InventoryEditor::relock() {
    forget_account();
    show_success(m_window, QStringLiteral("Credentials locked again: the account fields were "
                                          "cleared"));
}

void InventoryEditor::forget_account() {
    const bool was_unlocked = m_lock.pending();
    m_lock.cancel();
    // Masked first: a field shown in clear reads as dots before its text goes, so what
    // assistive technology hears of the clearing is dots too.
    m_area.set_credentials_unlocked(false);
    forget_user_name(m_area);
    forget_secret(m_area);
    m_area.set_remove_saved_account(false);
    // The unlock's notice does not outlive what it announced.
    if (was_unlocked && m_window.status_text() == kUnlockedNotice)
        show_success(m_window, QString());
}

Status InventoryEditor::add_relation(std::int64_t target_id) {
    NORVA_CHECK(add_service_relation(m_workspace.store(), m_area.record_id(), target_id,
                                     m_area.relation_kind_index(),
                                     to_utf8(m_area.relation_notes())));
    m_area.set_relation_notes(QString());
    return {};
}

Status InventoryEditor::remove_relation(std::int64_t relation_id) {
    return delete_service_relation(m_workspace.store(), relation_id, m_area.record_id());
}

} // namespace norva::ui
