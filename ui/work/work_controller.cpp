#include "ui/work/work_controller.hpp"

#include "db/settings.hpp"
#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/row_list_model.hpp"
#include "ui/window/status_line.hpp"
#include "ui/work/work_window_rows.hpp"
#include "work/work_rows.hpp"
#include "work/work_scope.hpp"

#include <algorithm>
#include <unordered_map>

namespace norva::ui {
namespace {

constexpr const char* kUnknownKind =
    "Type must be change, task, renewal, incident, migration, launch, or maintenance";
constexpr const char* kUnknownStatus =
    "Status must be inbox, planned, ready, in_progress, blocked, done, or cancelled";
constexpr const char* kItemGone = "This work item is archived or no longer exists";

template <typename Row> int selected_count(const QList<Row>& rows) {
    return static_cast<int>(std::ranges::count_if(rows, [](const Row& r) { return r.selected; }));
}

template <typename Row> std::vector<std::int64_t> selected_ids(const QList<Row>& rows) {
    std::vector<std::int64_t> ids;
    for (const Row& row : rows)
        if (row.selected)
            ids.push_back(row.id);
    return ids;
}

/// Give the row whose `key` is `id` the choice `selected`; false when no row has that key.
template <typename Row>
bool choose_row(QList<Row>& rows, qint64 id, bool selected, bool mark_direct = false,
                qint64 Row::*key = &Row::id) {
    const auto row = std::ranges::find(rows, id, key);
    if (row == rows.end())
        return false;
    row->selected = selected;
    if constexpr (requires { row->origin; }) {
        if (mark_direct && selected && row->origin.isEmpty())
            row->origin = QStringLiteral("direct");
    }
    return true;
}

/// The rows of `made` at the places `at`, in that order.
template <typename Row>
QList<std::shared_ptr<const Row>> picked(const QList<std::shared_ptr<const Row>>& made,
                                         const std::vector<std::size_t>& at) {
    QList<std::shared_ptr<const Row>> rows;
    rows.reserve(static_cast<qsizetype>(at.size()));
    for (const std::size_t place : at)
        rows.append(made[static_cast<qsizetype>(place)]);
    return rows;
}

} // namespace

WorkController::WorkController(ui::AppWindowState& window, Workspace& workspace, QObject* parent)
    : ui::WorkArea(parent), m_window(window), m_workspace(workspace), m_today(&local_today) {
    // Records of another store are never reused.
    connect(&workspace, &Workspace::store_switched, this, [this] {
        m_items_mark.reset();
        m_items.clear();
        items_changed();
        m_inbox_rows.clear();
    });
    // The cards are hidden behind the table: a change of the list in the table view leaves
    // them as they were, and they catch up as the card view opens, before its list is built.
    connect(this, &ui::WorkArea::work_table_view_changed, this, [this] {
        if (!work_table_view() && m_cards_behind)
            refresh_or_report();
    });
    // Another page's write, an import or another program can add or remove what the editor
    // offers and change the items the cards and the table show. Off the page they wait:
    // entering it brings them up to date.
    connect(&workspace, &Workspace::store_changed, this, [this] {
        if (m_window.current_page() == ui::Page::Work)
            follow_store();
    });
    // The due texts of the cards are reckoned against today: a new day changes them.
    connect(&workspace, &Workspace::day_turned, this, [this] {
        if (m_window.current_page() == ui::Page::Work && m_items_mark && m_items_today != m_today())
            refresh_or_report();
    });
    // The readiness of ready work reads the form's owner and due date as they are typed.
    for (const auto changed :
         {&ui::WorkArea::work_status_index_changed, &ui::WorkArea::work_owner_changed,
          &ui::WorkArea::work_due_at_changed})
        connect(this, changed, this, &WorkController::show_edited_readiness);
}

void WorkController::set_today_source(TodaySource today) {
    m_today = std::move(today);
    m_items_mark.reset();
}

Result<const std::vector<WorkItem>*> WorkController::items() {
    NORVA_TRY(const StoreChangeMark mark, store().change_mark());
    std::string today = m_today();
    if (m_items_mark && *m_items_mark == mark && m_items_today == today)
        return &m_items;
    NORVA_TRY(std::vector<WorkItem> listed, list_work_items(store(), today));
    m_items = std::move(listed);
    items_changed();
    m_items_mark = mark;
    m_items_today = std::move(today);
    return &m_items;
}

bool WorkController::items_current() {
    const Result<StoreChangeMark> mark = store().change_mark();
    return mark && m_items_mark && *m_items_mark == *mark && m_items_today == m_today();
}

void WorkController::items_changed() {
    m_page.reset();
    m_page_cards.clear();
    m_page_rows.clear();
}

void WorkController::take_changed_item(qint64 id) {
    // The page's index and rows take the one item in place: remaking them would convert every
    // item's card and row again for one that changed.
    const std::optional<std::size_t> place =
        m_page ? m_page->take_changed_item(m_items, id) : std::nullopt;
    if (!place) {
        items_changed();
        return;
    }
    const auto at = static_cast<qsizetype>(*place);
    m_page_cards[at] = shared_rows(m_inbox_rows.cards(m_page->cards().subspan(*place, 1))).front();
    m_page_rows[at] =
        shared_rows(m_inbox_rows.table_rows(m_page->rows().subspan(*place, 1))).front();
}

Status WorkController::refresh() {
    NORVA_TRY(const std::vector<WorkItem>* listed, items());
    if (!m_page) {
        m_page.emplace(*listed);
        m_page_cards = shared_rows(m_inbox_rows.cards(m_page->cards()));
        m_page_rows = shared_rows(m_inbox_rows.table_rows(m_page->rows()));
    }
    const WorkPageListing listing = m_page->list(m_list);
    // Row by row, so the cards and table rows that stay keep their delegates, the focus and
    // the list's scroll position. The cards wait while the table shows.
    m_cards_behind = work_table_view();
    if (!m_cards_behind)
        work_cards()->update_shared_by_key(picked(m_page_cards, listing.cards),
                                           &ui::WorkCardRow::id);
    work_rows()->update_shared_by_key(picked(m_page_rows, listing.rows), &ui::GridRow::id);
    set_work_table_sort(m_list.table_sort);
    return {};
}

bool WorkController::refresh_or_report() {
    if (Status refreshed = refresh(); !refreshed) {
        show_status(m_window, refreshed.error());
        return false;
    }
    return true;
}

void WorkController::work_search_changed(const QString& text, int kind, int status, int sort) {
    set_work_search_text(text);
    set_work_kind_filter(kind);
    set_work_status_filter(status);
    set_work_sort(sort);
    m_list.search = to_utf8(text);
    m_list.kind_filter = kind;
    m_list.status_filter = status;
    m_list.sort = sort;
    refresh_or_report();
}

void WorkController::sort_work_table(int key) {
    if (!work_table_sort_accepted(key))
        return;
    m_list.table_sort = key;
    refresh_or_report();
}

void WorkController::blank_editor() {
    set_work_id(0);
    set_work_title(QString());
    set_work_kind_index(0);
    set_work_status_index(0);
    set_work_priority(QStringLiteral("P2"));
    set_work_owner(QString());
    set_work_start_at(QString());
    set_work_due_at(QString());
    set_work_notes(QString());
    set_work_checklist_open(false);
    set_checklist_items({});
    set_new_checklist_title(QString());
    m_ignored_assets.clear();
    m_ignored_linked.clear();
    // Every project, server and resource is offered, none chosen: a new item can be given
    // its scope before its first save.
    m_choices_mark.reset();
    if (const Result<StoreChangeMark> mark = store().change_mark())
        m_choices_mark = *mark;
    const Result<WorkScopeChoices> choices = list_work_scope_choices(store(), 0);
    const Result<std::vector<AssetScopeChoice>> assets = list_work_asset_choices(store(), 0);
    const Result<std::vector<LinkedScopeChoice>> linked = list_work_linked_choices(store(), 0);
    work_project_choices()->update_by_key(choices ? work_scope_rows(choices->projects)
                                                  : QList<ui::WorkScopeChoice>{},
                                          &ui::WorkScopeChoice::id);
    work_server_choices()->update_by_key(choices ? work_scope_rows(choices->servers)
                                                 : QList<ui::WorkScopeChoice>{},
                                         &ui::WorkScopeChoice::id);
    work_asset_choices()->update_by_key(
        assets ? work_asset_rows(*assets) : QList<ui::WorkAssetChoice>{}, &ui::WorkAssetChoice::id);
    work_linked_choices()->update_by_key(linked ? work_linked_rows(*linked)
                                                : QList<ui::WorkLinkedChoice>{},
                                         &ui::WorkLinkedChoice::key);
    update_scope_summary();
    apply_review(ImpactReviewView{});
    m_scope_facts = ScopeFacts{};
    show_edited_readiness();
    // A new form starts at its top, whatever the last item scrolled to.
    set_work_editor_scroll_y(0);
    if (!choices)
        show_status(m_window, choices.error());
    else if (!assets)
        show_status(m_window, assets.error());
    else if (!linked)
        show_status(m_window, linked.error());
}

void WorkController::new_work_item() {
    blank_editor();
}

void WorkController::fill_editor(const WorkItem& item) {
    // A saved item keeps its ignored suggestions in the store.
    m_ignored_assets.clear();
    m_ignored_linked.clear();
    set_work_id(item.id);
    set_work_title(to_qstring(item.title));
    set_work_kind_index(static_cast<int>(item.kind));
    set_work_status_index(static_cast<int>(item.status));
    set_work_priority(to_qstring(item.priority));
    set_work_owner(to_qstring(item.owner));
    set_work_start_at(to_qstring(item.start_at));
    set_work_due_at(to_qstring(item.due_at));
    set_work_notes(to_qstring(item.notes));
    set_work_project_count(static_cast<int>(item.project_count));
    set_work_server_count(static_cast<int>(item.server_count));
    set_work_asset_count(static_cast<int>(item.asset_count));
}

void WorkController::open_work_item(qint64 id) {
    Result<const std::vector<WorkItem>*> listed = items();
    if (!listed) {
        blank_editor();
        show_status(m_window, listed.error());
        return;
    }
    const auto item = std::ranges::find(**listed, id, &WorkItem::id);
    if (item == (*listed)->end()) {
        blank_editor();
        return;
    }
    const WorkItem open = *item;
    fill_editor(open);
    refresh_review();
    refresh_checklist();
}

void WorkController::reload_open_item() {
    Result<const std::vector<WorkItem>*> listed = items();
    if (!listed)
        return;
    const auto item = std::ranges::find(**listed, work_id(), &WorkItem::id);
    if (item == (*listed)->end())
        return;
    const WorkItem open = *item;
    fill_editor(open);
    refresh_review();
}

void WorkController::save_work_item() {
    const std::optional<WorkKind> kind = work_kind_at(work_kind_index());
    if (!kind) {
        show_status(m_window, QString::fromUtf8(kUnknownKind));
        return;
    }
    const std::optional<WorkStatus> status = work_status_at(work_status_index());
    if (!status) {
        show_status(m_window, QString::fromUtf8(kUnknownStatus));
        return;
    }
    const qint64 id = work_id();
    // The save refuses Ready over the scope it writes, which is the one reviewed here.
    WorkItemInput input;
    input.title = to_utf8(work_title());
    input.kind = *kind;
    input.status = *status;
    input.priority = to_utf8(work_priority());
    input.owner = to_utf8(work_owner());
    input.start_at = to_utf8(work_start_at());
    input.due_at = to_utf8(work_due_at());
    input.notes = to_utf8(work_notes());
    const WorkScopeSelection scope = edited_scope();
    const Result<std::int64_t> saved = save_work_item_with_scope(
        store(), id >= 1 ? std::optional<std::int64_t>(id) : std::nullopt, input, scope);
    if (!saved) {
        show_status(m_window, saved.error());
        return;
    }
    // The depth and filter chosen before the first save belong to the new item.
    if (id < 1)
        if (Status stored =
                save_impact_view_settings(store(), *saved, impact_depth(), impact_filter());
            !stored) {
            show_status(m_window, stored.error());
            return;
        }
    const Status refreshed = refresh();
    set_work_id(*saved);
    reload_open_item();
    refresh_checklist();
    show_write_outcome(m_window, QStringLiteral("Work saved"), refreshed);
}

void WorkController::archive_work_item() {
    const qint64 id = work_id();
    if (id < 1)
        return;
    const Result<bool> archived = norva::archive_work_item(store(), id);
    if (!archived) {
        show_status(m_window, archived.error());
        return;
    }
    const Status refreshed = refresh();
    blank_editor();
    if (*archived)
        show_write_outcome(m_window, QStringLiteral("Work archived"), refreshed);
    else
        show_status(m_window, QString::fromUtf8(kItemGone));
}

void WorkController::change_work_status(qint64 id, const QString& status) {
    const std::optional<WorkStatus> parsed = parse_work_status(to_utf8(status));
    if (!parsed) {
        show_status(m_window, QStringLiteral("Unknown Work status"));
        return;
    }
    // The list read before the change takes it in place of a fresh read of every item, as
    // long as nothing else has changed the store since that read.
    const bool list_current = items_current();
    const Result<StoreChangeMark> before = store().change_mark();
    const bool choices_current = before && m_choices_mark && *m_choices_mark == *before;
    if (Status changed = set_work_status(store(), id, *parsed); !changed) {
        show_status(m_window, changed.error());
        return;
    }
    const Result<StoreChangeMark> mark = store().change_mark();
    // A status changes nothing the editor offers: its choices need no read for it.
    if (choices_current && mark)
        m_choices_mark = *mark;
    if (list_current && mark && apply_work_status(m_items, id, *parsed)) {
        m_items_mark = *mark;
        take_changed_item(id);
    } else {
        m_items_mark.reset();
        items_changed();
    }
    // A refresh that fails after the change says so: the list no longer shows what is stored.
    const Status refreshed = refresh();
    if (id == work_id())
        reload_open_item();
    show_write_outcome(m_window,
                       QStringLiteral("Work marked ") + to_qstring(work_status_label(*parsed)),
                       refreshed);
}

void WorkController::toggle_work_project_choice(qint64 id, bool selected) {
    QList<ui::WorkScopeChoice> rows = work_project_choices_list();
    if (!choose_row(rows, id, selected))
        return;
    // Only the toggled row changes (by id): its delegate, the focus on it and the list's
    // scroll position stay, and the next Return or Space acts on the same row.
    work_project_choices()->update_by_key(rows, &ui::WorkScopeChoice::id);
    update_scope_summary();
    // A project brings no impact of its own, but the readiness line counts it.
    review_edited();
}

void WorkController::toggle_work_server_choice(qint64 id, bool selected) {
    QList<ui::WorkScopeChoice> rows = work_server_choices_list();
    if (!choose_row(rows, id, selected))
        return;
    work_server_choices()->update_by_key(rows, &ui::WorkScopeChoice::id);
    update_scope_summary();
    review_edited();
}

void WorkController::toggle_work_asset_choice(qint64 id, bool selected) {
    QList<ui::WorkAssetChoice> rows = work_asset_choices_list();
    if (!choose_row(rows, id, selected, true))
        return;
    work_asset_choices()->update_by_key(rows, &ui::WorkAssetChoice::id);
    update_scope_summary();
    review_edited();
}

void WorkController::toggle_work_linked_choice(const QString& type, qint64 id, bool selected) {
    QList<ui::WorkLinkedChoice> rows = work_linked_choices_list();
    if (!choose_row(rows, linked_choice_key(to_utf8(type), id), selected, true,
                    &ui::WorkLinkedChoice::key))
        return;
    work_linked_choices()->update_by_key(rows, &ui::WorkLinkedChoice::key);
    update_scope_summary();
    review_edited();
}

void WorkController::remove_work_scope_entry(const QString& kind, qint64 id) {
    if (kind == u"server")
        toggle_work_server_choice(id, false);
    else if (kind == u"asset")
        toggle_work_asset_choice(id, false);
    else
        toggle_work_linked_choice(kind, id, false);
}

void WorkController::search_work_scope(const QString& list, const QString& text) {
    if (list == u"project")
        set_work_project_scope_search(text);
    else if (list == u"server")
        set_work_server_scope_search(text);
    else if (list == u"linked")
        set_work_linked_scope_search(text);
    else if (list == u"asset")
        set_work_asset_scope_search(text);
}

WorkScopeSelection WorkController::edited_scope() const {
    WorkScopeSelection scope{selected_ids(work_project_choices_list()),
                             selected_ids(work_server_choices_list()),
                             selected_ids(work_asset_choices_list()),
                             {},
                             {},
                             {}};
    for (const ui::WorkAssetChoice& row : work_asset_choices_list())
        if (row.selected && row.origin == u"manual")
            scope.manual_asset_ids.push_back(row.id);
    for (const ui::WorkLinkedChoice& row : work_linked_choices_list()) {
        if (!row.selected)
            continue;
        scope.linked.push_back(LinkedResource{to_utf8(row.type), row.id});
        if (row.origin == u"manual")
            scope.manual_linked.push_back(scope.linked.back());
    }
    // An ignored suggestion the user has since taken into the scope is ignored no longer.
    for (const std::int64_t id : m_ignored_assets)
        if (std::ranges::find(scope.asset_ids, id) == scope.asset_ids.end())
            scope.ignored_asset_ids.push_back(id);
    for (const LinkedResource& resource : m_ignored_linked)
        if (std::ranges::find(scope.linked, resource) == scope.linked.end() &&
            !(resource.type == "server" &&
              std::ranges::find(scope.server_ids, resource.id) != scope.server_ids.end()))
            scope.ignored_linked.push_back(resource);
    return scope;
}

void WorkController::update_scope_summary() {
    const QList<ui::WorkScopeChoice> servers = work_server_choices_list();
    const QList<ui::WorkLinkedChoice> linked = work_linked_choices_list();
    const QList<ui::WorkAssetChoice> assets = work_asset_choices_list();
    const auto of_type = [&linked](QStringView type) {
        return static_cast<int>(std::ranges::count_if(
            linked, [type](const auto& row) { return row.selected && row.type == type; }));
    };
    set_work_project_count(selected_count(work_project_choices_list()));
    set_work_server_count(selected_count(servers));
    set_work_asset_count(selected_count(assets));
    set_work_service_count(of_type(u"service"));
    set_work_domain_count(of_type(u"domain"));
    set_work_business_count(of_type(u"business"));
    // By key: a resource that comes or goes is the one row that changes.
    work_scope_entries()->update_by_key(scope_entry_rows(servers, linked, assets),
                                        &ui::WorkScopeEntry::key);
}

void WorkController::show_edited_readiness() {
    if (!m_scope_facts)
        return;
    const WorkStatus status = work_status_at(work_status_index()).value_or(WorkStatus::Inbox);
    const ReadinessView line = readiness_view(
        work_readiness(*m_scope_facts, status, to_utf8(work_owner()), to_utf8(work_due_at())));
    set_work_readiness_text(to_qstring(line.text));
    set_work_readiness_has_issues(line.has_hints);
    set_work_next_step(static_cast<int>(line.action));
    set_work_next_step_label(to_qstring(line.action_label));
}

namespace {

/// The rows read again from the store, each keeping the choice and origin that `held` (the
/// editor's rows) gives its key; rows new to the list come as the store has them.
template <typename Row, typename Key>
QList<Row> keeping_choices(QList<Row> fresh, const QList<Row>& held, Key key) {
    std::unordered_map<qint64, const Row*> by_key;
    for (const Row& row : held)
        by_key.emplace(row.*key, &row);
    for (Row& row : fresh)
        if (const auto found = by_key.find(row.*key); found != by_key.end()) {
            row.selected = found->second->selected;
            if constexpr (requires { row.origin; })
                row.origin = found->second->origin;
        }
    return fresh;
}

} // namespace

void WorkController::reread_choices() {
    const Result<StoreChangeMark> mark = store().change_mark();
    const Result<WorkScopeChoices> choices = list_work_scope_choices(store(), work_id());
    const Result<std::vector<AssetScopeChoice>> assets =
        list_work_asset_choices(store(), work_id());
    const Result<std::vector<LinkedScopeChoice>> linked =
        list_work_linked_choices(store(), work_id());
    if (!mark || !choices || !assets || !linked) {
        show_status(m_window, !mark      ? mark.error()
                              : !choices ? choices.error()
                              : !assets  ? assets.error()
                                         : linked.error());
        return;
    }
    m_choices_mark = *mark;
    work_project_choices()->update_by_key(keeping_choices(work_scope_rows(choices->projects),
                                                          work_project_choices_list(),
                                                          &ui::WorkScopeChoice::id),
                                          &ui::WorkScopeChoice::id);
    work_server_choices()->update_by_key(keeping_choices(work_scope_rows(choices->servers),
                                                         work_server_choices_list(),
                                                         &ui::WorkScopeChoice::id),
                                         &ui::WorkScopeChoice::id);
    work_asset_choices()->update_by_key(keeping_choices(work_asset_rows(*assets),
                                                        work_asset_choices_list(),
                                                        &ui::WorkAssetChoice::id),
                                        &ui::WorkAssetChoice::id);
    work_linked_choices()->update_by_key(keeping_choices(work_linked_rows(*linked),
                                                         work_linked_choices_list(),
                                                         &ui::WorkLinkedChoice::key),
                                         &ui::WorkLinkedChoice::key);
    update_scope_summary();
    review_edited();
}

void WorkController::follow_store() {
    // The cards and the table first: a write by this window has brought them up to date
    // already, and then the refresh reads nothing.
    if (!items_current())
        refresh_or_report();
    const Result<StoreChangeMark> mark = store().change_mark();
    if (!mark || (m_choices_mark && *m_choices_mark == *mark))
        return;
    reread_choices();
}

void WorkController::enter_page(int) {
    follow_store();
}

Status WorkController::open_record(int, std::int64_t id) {
    NORVA_TRY(const std::vector<WorkItem>* listed, items());
    if (std::ranges::find(*listed, id, &WorkItem::id) == listed->end())
        return fail(conflict(work_detail::kWorkItemGone));
    open_work_item(id);
    set_work_table_view(false);
    return {};
}

void WorkController::workspace_switched() {
    // Another store starts unsearched and unfiltered: a choice made for the other store's
    // work would hide this one's behind it. The order is no filter and stays.
    m_list.search.clear();
    m_list.kind_filter = 0;
    m_list.status_filter = 0;
    set_work_search_text(QString());
    set_work_kind_filter(0);
    set_work_status_filter(0);
    set_work_project_scope_search(QString());
    set_work_server_scope_search(QString());
    set_work_linked_scope_search(QString());
    set_work_asset_scope_search(QString());
    blank_editor();
    show_write_outcome(m_window, QString(), refresh());
}

} // namespace norva::ui
