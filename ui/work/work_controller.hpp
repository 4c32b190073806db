#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "tables/work_list.hpp"
#include "tables/work_page_index.hpp"
#include "ui/areas/work_area.hpp"
#include "ui/common/page_controller.hpp"
#include "ui/common/workspace.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/work/work_window_rows.hpp"
#include "work/work_editor.hpp"
#include "work/work_items.hpp"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva::ui {

/// Where the Work area takes today's date from ("YYYY-MM-DD"): the due states of the cards
/// are reckoned against it.
using TodaySource = std::function<std::string()>;

/// The Work area (QML `Work`): the work inbox (table and cards), the work item editor with its
/// scope and impact review, and the checklist dialog. Owns the inbox's list state, the editor's
/// form and the checklist's field; outcomes go to the window's status line. The store's work
/// list is read again only when the store has changed (or the date has).
class WorkController final : public ui::WorkArea, public PageController {
    Q_OBJECT

  public:
    WorkController(ui::AppWindowState& window, Workspace& workspace, QObject* parent = nullptr);

    /// The one place today's date comes from; tests hand in a fixed one.
    void set_today_source(TodaySource today);

    /// Rebuild the inbox from the store and the list state: its table, and its cards unless
    /// the table view shows (the card view then rebuilds them as it opens).
    [[nodiscard]] Status refresh();
    /// The editor as it stands with nothing open: blank form, scope lists of every project,
    /// server and resource with nothing chosen, no suggestions, no checklist.
    void blank_editor();

    // The inbox.
    void work_search_changed(const QString& text, int kind, int status, int sort) override;
    void sort_work_table(int key) override;

    // The editor.
    void new_work_item() override;
    /// Load active item `id`. An item no longer active leaves the editor blank; a failed read
    /// shows the error and leaves it blank too, so a later save never writes over another item.
    void open_work_item(qint64 id) override;
    /// Store the form and the chosen scope in one transaction. A refusal (an archived or
    /// vanished item among them) is shown and changes nothing.
    void save_work_item() override;
    void archive_work_item() override;
    void change_work_status(qint64 id, const QString& status) override;
    void toggle_work_project_choice(qint64 id, bool selected) override;
    void toggle_work_server_choice(qint64 id, bool selected) override;
    void toggle_work_asset_choice(qint64 id, bool selected) override;
    void toggle_work_linked_choice(const QString& type, qint64 id, bool selected) override;
    void remove_work_scope_entry(const QString& kind, qint64 id) override;
    /// The search of one scope list: kept here, so a rebuilt editor shows the text its list is
    /// filtered by; a list name other than the four changes nothing.
    void search_work_scope(const QString& list, const QString& text) override;

    /// Bring the cards, the table and the editor's choice lists up to date with the store when
    /// anything has written to it since they were read (another page's write, an import,
    /// another program): rows change in place, and each choice row keeps the choice the editor
    /// holds for it. Runs while the Work page shows, whenever the workspace's watch sees a
    /// write, and as the page is entered.
    void follow_store();

    // The impact review.
    /// A failure to store the depth or to rebuild the suggestions keeps the previous depth
    /// with its suggestions and shows the error.
    void choose_impact_depth(int depth) override;
    void choose_impact_filter(int filter) override;
    void show_impact_suggestions(int step) override;
    void restore_ignored_impacts() override;
    void add_scope_items() override;
    void ignore_impact(qint64 asset_id) override;
    void add_impact_to_scope(qint64 asset_id) override;
    void ignore_link_impact(const QString& type, qint64 id) override;
    void add_link_impact_to_scope(const QString& type, qint64 id) override;

    // The checklist dialog.
    void add_checklist_item() override;
    void toggle_checklist_item(qint64 id, bool completed) override;
    void move_checklist_item(qint64 id, int direction) override;
    void delete_checklist_item(qint64 id) override;

    // Navigation.
    /// Open active item `id` in the editor, the cards beside it; an item no longer active is
    /// a `Conflict` and leaves the page as it was.
    [[nodiscard]] Status open_record(int page, std::int64_t id) override;
    void enter_page(int page) override;
    void workspace_switched() override;

  private:
    /// The active items, read again only when the store or the date changed.
    [[nodiscard]] Result<const std::vector<WorkItem>*> items();
    /// Whether the items read last are still what the store holds.
    [[nodiscard]] bool items_current();
    /// Forget what was made from the items, once they are no longer those of the last read.
    void items_changed();
    /// What was made from the items takes item `id`, changed in `m_items` by the window itself;
    /// failing that it is forgotten.
    void take_changed_item(qint64 id);
    bool refresh_or_report();
    void fill_editor(const WorkItem& item);
    /// The editor's scope, impact review and readiness for the open item; a failed read is
    /// shown, the parts read before it are kept.
    void refresh_review();
    void apply_review(const ImpactReviewView& review);
    /// The review of the scope as edited: its suggestions and counts, and the readiness line.
    void apply_reviewed(const ScopeReview& review);
    /// Show the suggestions at `depth` with `filter` and store both for the open item; on a
    /// failure nothing changes but the status line.
    bool review_at(int depth, int filter);
    void refresh_checklist();
    /// Reload the open item's fields from the store after a change of it.
    void reload_open_item();
    /// The scope as the editor holds it: the chosen rows of its lists.
    [[nodiscard]] WorkScopeSelection edited_scope() const;
    /// The counts by kind and the list of the scope's resources, from the choice lists.
    void update_scope_summary();
    /// The readiness line and its next step, from the review of the scope as edited and the
    /// form's status, owner and due date.
    void show_edited_readiness();
    /// What the last review of the scope as edited found, which the readiness line reads.
    std::optional<ScopeFacts> m_scope_facts;
    /// The impact review of the scope as edited, at the shown depth; a failed read is shown
    /// and the review stays as it was.
    void review_edited();
    /// The choice lists read again, each row keeping the editor's choice; a failed read is
    /// shown and the lists stay as they were.
    void reread_choices();
    /// Mark resource `type` `id` ("server", a linked type, or "" for a resource of the
    /// projects) as chosen from the review; false when no row names it.
    bool choose_from_review(const QString& type, qint64 id);
    /// After an addition from the review: counts, the review of the scope as edited with its
    /// readiness line, and the outcome `done` in the status line.
    void added_from_review(const QString& done);
    /// The store's mark when the choice lists were read; empty when unknown.
    std::optional<StoreChangeMark> m_choices_mark;
    /// The suggestions ignored in the review of an item not saved yet, in the order ignored:
    /// its first save stores them.
    std::vector<std::int64_t> m_ignored_assets;
    std::vector<LinkedResource> m_ignored_linked;
    [[nodiscard]] Store& store() { return m_workspace.store(); }

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    WorkListState m_list;
    TodaySource m_today;
    std::optional<StoreChangeMark> m_items_mark;
    std::string m_items_today;
    std::vector<WorkItem> m_items;
    WorkInboxRows m_inbox_rows;
    // Made from `m_items` at the first refresh after a read, with every item's window rows: a
    // keystroke, a filter or a sort then only picks rows, a status change converts
    // its one item.
    std::optional<WorkPageIndex> m_page;
    // Shared with the window's models: a keystroke hands them over without copying any.
    QList<std::shared_ptr<const ui::WorkCardRow>> m_page_cards;
    QList<std::shared_ptr<const ui::GridRow>> m_page_rows;
    // The cards were last left as they were, the table view showing: the card view brings
    // them up to date as it opens.
    bool m_cards_behind = false;
};

} // namespace norva::ui
