#include "ui/inventory/inventory_controller.hpp"

#include "asset_context/asset_context.hpp"
#include "export/inventory_export.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_labels.hpp"
#include "inventory/service_address.hpp"
#include "tables/inventory_page.hpp"
#include "tables/table_rows.hpp"
#include "ui/common/credential_storage_status.hpp"
#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/record_choices.hpp"
#include "ui/common/responsibility_records.hpp"
#include "ui/inventory/inventory_models.hpp"
#include "ui/inventory/service_links.hpp"
#include "ui/window/status_line.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace norva::ui {
namespace {

int kind_of_page(int page) {
    return page == ui::Page::Domains ? 1 : 0;
}

/// A chosen file arrives as a local path or as a file URL.
std::filesystem::path local_path_of(const QString& chosen) {
    const QUrl url(chosen);
    const QString path = url.isLocalFile() ? url.toLocalFile() : chosen;
    return std::filesystem::path(to_utf8(path));
}

} // namespace

InventoryController::InventoryController(ui::AppWindowState& window, Workspace& workspace,
                                         PlatformServices services, ClipboardController& clipboard,
                                         QObject* parent)
    : ui::InventoryArea(parent), m_window(window), m_workspace(workspace), m_services(services),
      m_clipboard(clipboard), m_editor(*this, window, workspace, services.timers) {
    // Accounts are sealed through the platform's protector, which every build has.
    set_credential_storage_available(true);
    // Whoever closes the panel, the account it revealed goes with it: it must not wait for
    // the re-lock beside a closed panel, nor show up under the next entry. An opening panel
    // says whether the keyring can be used now.
    connect(this, &ui::InventoryArea::inventory_panel_open_changed, this, [this] {
        if (!inventory_panel_open())
            m_editor.forget_account();
        else
            note_credential_storage();
    });
    // Shown in clear, the texts are hidden again 30 seconds later.
    connect(this, &ui::InventoryArea::credentials_unlocked_changed, this,
            [this] { m_editor.showing_changed(); });
    // The question names the stored entry, not the form's unsaved texts, with its address:
    // two services may share a name.
    connect(this, &ui::InventoryArea::pending_hide_inventory_id_changed, this, [this] {
        const InventoryEntry* entry =
            m_cache.mark()
                ? find_open_inventory_entry(m_cache.data().entries, pending_hide_inventory_id())
                : nullptr;
        set_pending_hide_inventory_name(
            entry ? record_name_with_detail(to_qstring(entry->details.name),
                                            to_qstring(entry->details.address))
                  : QString());
    });
    // Turning into a domain empties the account form, which a domain does not have.
    connect(this, &ui::InventoryArea::record_kind_changed, this, [this] {
        if (record_kind() != 0)
            m_editor.forget_account();
    });
    // Leaving the page forgets the account shown on it.
    connect(&window, &ui::AppWindowState::current_page_changed, this,
            [this] { m_editor.forget_account(); });
}

InventoryPageInput InventoryController::page_input() const {
    return InventoryPageInput{
        .open_id = record_id(),
        .tab_kind = record_kind() == 0 ? 0 : 1,
        .search = to_utf8(inventory_search()),
        .server_filter = inventory_server_filter(),
        .show_hidden = show_hidden_inventory(),
        .service_sort_key = service_sort(),
        .domain_sort_key = domain_sort(),
        .server_choices_filled = inventory_host_choices()->count() > 0,
    };
}

Status InventoryController::refresh() {
    const InventoryPageInput input = page_input();
    if (Status loaded = m_cache.load(m_workspace.store(), input); !loaded) {
        forget_loaded();
        // The relation rows may belong to the entry shown before; they never stay under
        // another one.
        set_inventory_relation_rows({});
        return loaded;
    }
    install_page(input);
    return {};
}

void InventoryController::note_credential_storage() {
    // Only a service has an account; asking the keyring costs a round trip.
    if (record_kind() == 0)
        set_credential_storage_problem(ui::credential_storage_problem());
}

void InventoryController::refresh_or_report() {
    report_failure(m_window, refresh());
}

Status InventoryController::open_entry(std::int64_t id) {
    Store& store = m_workspace.store();
    InventoryPageInput input = page_input();
    input.open_id = id;
    input.server_choices_filled = false;
    if (Status loaded = m_cache.load(store, input); !loaded) {
        // What is shown stays; only the cache is read afresh next time.
        forget_loaded();
        return loaded;
    }
    const InventoryEntry* entry = find_open_inventory_entry(m_cache.data().entries, id);
    if (!entry)
        return fail(invalid("Inventory record no longer exists"));
    NORVA_TRY(const AssetContextRecord context,
              load_asset_context(store, inventory_resource_type(entry->kind), id));
    input.tab_kind = entry->kind == 0 ? 0 : 1;

    // Everything is read: from here the panel changes as a whole.
    m_editor.forget_account();
    set_relation_target_id(0);
    set_relation_notes(QString());
    set_inventory_host_choices({});
    show_entry_record(*this, *entry);
    set_inventory_responsibility(
        responsibility_record_from_context(entry_check_record(context, *entry)));
    install_page(input);
    note_credential_storage();
    return {};
}

void InventoryController::install_page(const InventoryPageInput& input) {
    const InventoryPageData& data = m_cache.data();
    install_inventory_panel(*this, build_inventory_panel(data, input));
    set_pending_service_count(
        static_cast<int>(std::ranges::count_if(data.entries, [](const InventoryEntry& entry) {
            return entry.kind == 0 && !entry.hidden && entry.details.pending_confirmation;
        })));

    const ChoicesKey choices{.mark = *m_cache.mark(), .open_id = input.open_id};
    if (m_choices != choices) {
        std::vector<norva::InventoryChoice> targets =
            inventory_choices_except_open(data.entries, data.active_servers, input.open_id);
        if (m_targets_shown != targets) {
            install_relation_targets(*this, targets);
            m_relation_targets = targets;
            // A chosen service that is no longer offered is never replaced by another one.
            if (relation_target_id() != 0 &&
                std::ranges::find(targets, relation_target_id(), &norva::InventoryChoice::id) ==
                    targets.end()) {
                set_relation_target_id(0);
                show_status(m_window, QStringLiteral("The chosen related service is no longer "
                                                     "listed: choose it again"));
            }
        }
        m_targets_shown = std::move(targets);
        m_choices = choices;
    }

    install_listing(input);
}

void InventoryController::install_listing(const InventoryPageInput& input) {
    const InventoryPageData& data = m_cache.data();
    ListingKey listing{.mark = *m_cache.mark(),
                       .tab_kind = input.tab_kind,
                       .search = input.search,
                       .server_filter = input.server_filter,
                       .show_hidden = input.show_hidden,
                       .sort_key =
                           input.tab_kind == 0 ? input.service_sort_key : input.domain_sort_key};
    if (m_listed == listing)
        return;
    const InventoryListing built = build_inventory_listing(data, m_cache.prepared(), input);
    QList<std::shared_ptr<const ui::GridRow>> rows = window_rows_of(built.shown);
    // Rows of the same records are the same shared rows: comparing them compares pointers.
    if (!m_listing_shown || m_listing_shown->rows != rows ||
        m_listing_shown->widths != built.widths)
        install_inventory_listing(*this, built.widths, rows);
    m_listing_shown = ShownListing{.widths = built.widths, .rows = std::move(rows)};
    m_listed = std::move(listing);
}

QList<std::shared_ptr<const ui::GridRow>>
InventoryController::window_rows_of(std::span<const std::size_t> places) {
    const std::span<const PreparedInventoryEntry> prepared = m_cache.prepared();
    // The rows of entries no longer loaded are let go now and then.
    if (m_window_rows.size() > 2 * prepared.size() + 64)
        m_window_rows.clear();
    // While the mark stays, the prepared entries stay as they were read, place by place.
    if (m_rows_by_place_mark != m_cache.mark() || m_rows_by_place.size() != prepared.size()) {
        m_rows_by_place.assign(prepared.size(), nullptr);
        m_rows_by_place_mark = m_cache.mark();
    }
    QList<std::shared_ptr<const ui::GridRow>> out;
    out.reserve(static_cast<qsizetype>(places.size()));
    for (const std::size_t place : places) {
        std::shared_ptr<const ui::GridRow>& at_place = m_rows_by_place[place];
        if (at_place) {
            out.append(at_place);
            continue;
        }
        const GridRowData& row = prepared[place].row;
        auto known = m_window_rows.find(row.id);
        // A row of the same id carries the same cells while the store holds what was read,
        // and a reading after a write mostly the same again; a row whose cells differ (a save,
        // another reading) is converted again rather than trusted.
        if (known == m_window_rows.end() || known->second.cells != row.cells) {
            auto converted = std::make_shared<const ui::GridRow>(
                ui::GridRow{.cells = isolated_names(row.cells), .id = row.id});
            known = m_window_rows.insert_or_assign(row.id, CachedRow{row.cells, converted}).first;
        }
        at_place = known->second.shown;
        out.append(at_place);
    }
    return out;
}

void InventoryController::forget_loaded() {
    m_cache.clear();
    m_window_rows.clear();
    m_rows_by_place.clear();
    m_rows_by_place_mark.reset();
    m_listed.reset();
    m_choices.reset();
    m_listing_shown.reset();
    m_targets_shown.reset();
}

Status InventoryController::blank_panel(int kind) {
    // A blank record belongs in the add form alone, which "New" opens right after this: left
    // open, the panel would view an entry that does not exist (no name, " /  / ", "Edit
    // record"). Every other way here (a page entered, a server's services, a hide, the
    // active/hidden choice) closes it.
    set_inventory_panel_open(false);
    m_editor.forget_account();
    set_inventory_host_choices({});
    set_inventory_responsibility({});
    show_blank_record(*this, kind);
    set_relation_notes(QString());
    set_relation_target_id(0);
    return refresh();
}

void InventoryController::show_server_services(std::int64_t server_id) {
    set_inventory_server_filter(server_id);
    report_failure(m_window, blank_panel(0));
}

void InventoryController::search_inventory(const QString& text) {
    set_inventory_search(text);
    // A keystroke changes what the table lists and nothing else: while the store holds what
    // was read, the rows are filtered from the entries in memory and the record panel, its
    // relation rows and choices stay as they are.
    if (const Result<StoreChangeMark> mark = m_workspace.store().change_mark();
        mark && m_cache.mark() == *mark) {
        install_listing(page_input());
        return;
    }
    refresh_or_report();
}

void InventoryController::clear_inventory_server_filter() {
    set_inventory_server_filter(0);
    refresh_or_report();
}

void InventoryController::choose_hidden_inventory(bool show) {
    set_show_hidden_inventory(show);
    inventory_panel_reset();
}

void InventoryController::sort_inventory(int key) {
    // A key past the seven columns would sort by a cell no row has.
    if (key < 0 || key >= static_cast<int>(2 * kInventoryColumns))
        return;
    if (record_kind() == 0)
        set_service_sort(key);
    else
        set_domain_sort(key);
    if (!m_listing_shown || !m_cache.mark())
        return;
    // The rows shown are listed again from the entries in memory, in the new order: they need
    // no store.
    m_listed.reset();
    install_listing(page_input());
}

void InventoryController::inventory_panel_reset() {
    report_failure(m_window, blank_panel(record_kind()));
}

void InventoryController::open_inventory_entry(qint64 id) {
    report_failure(m_window, open_entry(id));
}

void InventoryController::hide_inventory_entry(qint64 id, bool hidden) {
    // A refusal keeps the hide question open, with the reason in the status line.
    if (Status changed = set_inventory_hidden(m_workspace.store(), id, hidden); !changed) {
        show_status(m_window, changed.error());
        return;
    }
    const int kind = record_kind();
    if (!hidden) {
        // Said in words: the line would go on saying the entry is hidden.
        if (Status reset = blank_panel(kind); !reset) {
            show_status(m_window, reset.error());
            return;
        }
        const bool last_hidden = show_hidden_inventory() && inventory_rows()->count() == 0;
        if (last_hidden) {
            // The last hidden one listed restored leaves an empty list with nothing more to do
            // in it: the table goes back to the active entries, where the restored one now is.
            set_show_hidden_inventory(false);
            if (Status shown = refresh(); !shown) {
                show_status(m_window, shown.error());
                return;
            }
        }
        show_success(m_window, kind == 0 ? QStringLiteral("Service restored")
                                         : QStringLiteral("Domain restored"));
        if (last_hidden)
            emit restored_entry_listed(id);
        return;
    }
    set_pending_hide_inventory_id(0);
    if (Status reset = blank_panel(kind); !reset) {
        show_status(m_window, reset.error());
        return;
    }
    show_success(m_window,
                 kind == 0 ? QStringLiteral("Service hidden") : QStringLiteral("Domain hidden"));
}

void InventoryController::export_inventory(const QString& path) {
    if (path.isEmpty())
        return;
    const InventoryExportFilter filter{
        .kind = record_kind() == 0 ? 0 : 1,
        .search = to_utf8(inventory_search()),
        .server_id = inventory_server_filter(),
        .show_hidden = show_hidden_inventory(),
    };
    Result<std::int64_t> written =
        export_inventory_csv(m_workspace.store(), local_path_of(path), filter);
    if (!written) {
        show_status(m_window, written.error());
        return;
    }
    show_success(m_window, QStringLiteral("Exported %1 records without credentials").arg(*written));
}

void InventoryController::propose_export_folder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    set_export_folder(QUrl::fromLocalFile(folder).toString());
}

void InventoryController::open_service() {
    Result<ServiceAddress> address = service_connection_address(m_workspace.store(), record_id());
    if (!address) {
        show_status(m_window, address.error());
        return;
    }
    if (!address->is_web_address) {
        m_clipboard.copy_text(to_qstring(address->text), QStringLiteral("Service connection"));
        return;
    }
    const std::optional<QUrl> url = service_browser_url(to_qstring(address->text));
    if (!url) {
        show_status(m_window, invalid("Use a server IP address or hostname without a URL, "
                                      "username or password"));
        return;
    }
    if (!m_services.browser.open(url->toString(QUrl::FullyEncoded)))
        show_status(m_window, invalid("Could not open the service in your browser"));
}

void InventoryController::choose_host(qint64 id, bool selected) {
    QList<ui::InventoryChoice> choices = inventory_host_choices_list();
    const auto found = std::ranges::find(choices, id, &ui::InventoryChoice::id);
    if (found == choices.end())
        return;
    found->selected = selected;
    set_inventory_host_choices(choices);
}

void InventoryController::save_inventory_entry() {
    const Result<InventoryEditor::Saved> saved = m_editor.save();
    if (!saved) {
        show_status(m_window, saved.error());
        note_credential_storage();
        return;
    }
    // The loaded inventory is brought up to date for this save alone, so the opening that
    // follows reads no more than the save wrote. Should that reading fail, the cache is empty
    // and the opening reads everything.
    if (saved->before && saved->after)
        (void)m_cache.apply_save(m_workspace.store(), saved->id, *saved->before, *saved->after);
    if (const Status opened = open_entry(saved->id); !opened) {
        show_status(m_window, opened.error());
        return;
    }
    show_success(m_window, QStringLiteral("Inventory saved"));
}

void InventoryController::mark_checked() {
    const std::int64_t id = record_id();
    if (Status checked = mark_inventory_checked(m_workspace.store(), id); !checked) {
        show_status(m_window, checked.error());
        return;
    }
    // The view shows the new verification at once.
    if (const Status opened = open_entry(id); !opened) {
        show_status(m_window, opened.error());
        return;
    }
    show_success(m_window, QStringLiteral("Inventory marked as checked"));
}

void InventoryController::confirm_all_pending_services() {
    const Result<std::uint64_t> confirmed = confirm_pending_services(m_workspace.store());
    if (!confirmed) {
        show_status(m_window, confirmed.error());
        return;
    }
    // The open entry may be one of them: it shows its confirmation as the table does.
    const std::int64_t open = record_id();
    if (const Status shown = open != 0 ? open_entry(open) : refresh(); !shown) {
        show_status(m_window, shown.error());
        return;
    }
    show_success(m_window, *confirmed == 1
                               ? QStringLiteral("Confirmed 1 pending service")
                               : QStringLiteral("Confirmed %1 pending services").arg(*confirmed));
}

void InventoryController::unlock_credentials() {
    m_editor.unlock();
    // Failed or not, the note says what the keyring allows now.
    note_credential_storage();
}

void InventoryController::copy_account_text(bool secret) {
    m_clipboard.copy_secret(secret ? account_secret() : account_user_name());
}

void InventoryController::add_service_relation() {
    // The service stored is the one the box shows: the chosen id, never a list position.
    const auto target =
        std::ranges::find(m_relation_targets, relation_target_id(), &norva::InventoryChoice::id);
    if (target == m_relation_targets.end()) {
        show_status(m_window, m_relation_targets.empty()
                                  ? QStringLiteral("Add another service first")
                                  : QStringLiteral("Choose a related service"));
        return;
    }
    if (const Status added = m_editor.add_relation(target->id); !added) {
        show_status(m_window, added.error());
        return;
    }
    // Said in words: the line would go on showing the outcome before it ("Inventory saved").
    if (const Status rebuilt = refresh(); !rebuilt) {
        show_status(m_window, rebuilt.error());
        return;
    }
    show_success(m_window, QStringLiteral("Relation saved"));
}

void InventoryController::remove_service_relation(qint64 id) {
    if (const Status removed = m_editor.remove_relation(id); !removed) {
        show_status(m_window, removed.error());
        return;
    }
    // Said in words too: a "Relation saved" left on the line would outlive the relation.
    if (const Status rebuilt = refresh(); !rebuilt) {
        show_status(m_window, rebuilt.error());
        return;
    }
    show_success(m_window, QStringLiteral("Relation removed"));
}

void InventoryController::enter_page(int page) {
    // The Services and Domains pages share one search and server filter, and each starts
    // afresh.
    set_inventory_search(QString());
    set_inventory_server_filter(0);
    report_failure(m_window, blank_panel(kind_of_page(page)));
}

Status InventoryController::open_record(int, std::int64_t id) {
    NORVA_CHECK(open_entry(id));
    set_inventory_panel_open(true);
    return {};
}

void InventoryController::reset_panel(int page) {
    report_failure(m_window, blank_panel(kind_of_page(page)));
}

void InventoryController::workspace_switched() {
    // Nothing loaded from the other store stays, and its record means nothing here: the panel
    // starts blank, of its kind, over every server's entries, unsearched.
    forget_loaded();
    set_inventory_search(QString());
    set_inventory_server_filter(0);
    set_pending_hide_inventory_id(0);
    show_write_outcome(m_window, QString(), blank_panel(record_kind()));
}

} // namespace norva::ui
