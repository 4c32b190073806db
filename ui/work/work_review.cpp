// The Work area's impact review and checklist: the second half of WorkController.
#include "ui/work/work_controller.hpp"

#include "db/settings.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/row_list_model.hpp"
#include "ui/window/status_line.hpp"
#include "ui/work/work_window_rows.hpp"
#include "work/work_checklist.hpp"
#include "work/work_impact.hpp"
#include "work/work_link_impact.hpp"

#include <algorithm>

namespace norva::ui {
namespace {

// Anything below 2 becomes 1 and everything else 2, so 0 and -5 both give 1 while 7 gives 2: a
// depth from the window is one of two values before it reaches the review or the store.
int clamp_depth(int depth) {
    return depth < 2 ? 1 : 2;
}

// Values outside the range go to its nearer end: -1 becomes 0 and 9 becomes 6.
int clamp_filter(int filter) {
    return std::clamp(filter, 0, 6);
}

} // namespace

// The list and all its counts come from one review, so the numbers shown agree with the rows
// beside them. The depth, the filter and the facts for the readiness line are not touched here;
// callers set those themselves.
void WorkController::apply_review(const ImpactReviewView& review) {
    set_impact_suggestions(work_impact_rows(review.rows, review.link_rows));
    set_impact_total_count(static_cast<int>(review.total_count));
    set_impact_shown_count(static_cast<int>(review.shown_count));
    set_impact_list_truncated(review.more_available);
    set_impact_domain_count(static_cast<int>(review.kinds.domain));
    set_impact_certificate_count(static_cast<int>(review.kinds.certificate));
    set_impact_website_count(static_cast<int>(review.kinds.website));
    set_impact_service_count(static_cast<int>(review.kinds.service));
    set_impact_server_count(static_cast<int>(review.kinds.server));
    set_impact_business_count(static_cast<int>(review.kinds.business));
    set_ignored_impact_count(static_cast<int>(review.ignored_count));
}

void WorkController::refresh_review() {
    // The mark is taken before the read. A write that lands between the two then leaves the mark
    // older than the store, and the lists count as out of date; a mark taken afterwards would hide
    // that write.
    const Result<StoreChangeMark> mark = store().change_mark();
    const WorkImpactView view = refresh_work_impact(store(), work_id());
    // Each part of the view is optional and is applied on its own, so a read that fails midway
    // still shows what was read before it.
    if (view.options) {
        set_impact_depth(static_cast<int>(view.options->depth));
        set_impact_filter(static_cast<int>(view.options->filter));
    }
    if (view.scope) {
        // By id: a scope added from the review changes its rows in place.
        work_project_choices()->update_by_key(work_scope_rows(view.scope->projects),
                                              &ui::WorkScopeChoice::id);
        work_server_choices()->update_by_key(work_scope_rows(view.scope->servers),
                                             &ui::WorkScopeChoice::id);
        work_asset_choices()->update_by_key(work_asset_rows(view.scope->assets),
                                            &ui::WorkAssetChoice::id);
        work_linked_choices()->update_by_key(work_linked_rows(view.scope->linked),
                                             &ui::WorkLinkedChoice::key);
        // The summary is made from the choice lists, so it comes after all four have been updated.
        update_scope_summary();
        // The mark moves only when the lists do. If it could not be read, the earlier one stays.
        if (mark)
            m_choices_mark = *mark;
    }
    if (view.review)
        apply_review(*view.review);
    // The form holds the item as read: the line it makes is the stored item's.
    if (view.facts && view.readiness) {
        m_scope_facts = *view.facts;
        show_edited_readiness();
    }
    if (view.error)
        show_status(m_window, *view.error);
}

void WorkController::refresh_checklist() {
    // The norva:: prefix is needed here and in the methods below that share a name with a core
    // function: without it the name would find the member itself.
    Result<std::vector<ChecklistItem>> listed = norva::refresh_checklist(store(), work_id());
    if (!listed) {
        show_status(m_window, listed.error());
        return;
    }
    set_checklist_items(checklist_rows(*listed));
}

// Reviews the scope as it stands in the choice lists, which may differ from the stored one. The
// depth is read from the window's state, so a caller that changes it has to set it first.
void WorkController::review_edited() {
    Result<ScopeReview> review =
        review_edited_scope(store(), work_id(), edited_scope(), impact_depth());
    if (!review) {
        show_status(m_window, review.error());
        return;
    }
    apply_reviewed(*review);
}

// The facts are replaced before the readiness line is made, because that line reads m_scope_facts.
void WorkController::apply_reviewed(const ScopeReview& review) {
    apply_review(review.review);
    m_scope_facts = review.facts;
    show_edited_readiness();
}

// Returns true only when the review was read and both settings were stored. The callers make sure
// that an item is open and that depth and filter are in range, since nothing is clamped here.
bool WorkController::review_at(int depth, int filter) {
    // Read first, store second, show last: a depth is shown and kept only together with its
    // own suggestions, so "Add all" never adds what the user has not seen.
    Result<ScopeReview> review = review_edited_scope(store(), work_id(), edited_scope(), depth);
    if (!review) {
        show_status(m_window, review.error());
        return false;
    }
    // A refused write returns before any setter runs, so the review just read is dropped and the
    // window keeps its former depth, filter and suggestions.
    if (Status stored = save_impact_view_settings(store(), work_id(), depth, filter); !stored) {
        show_status(m_window, stored.error());
        return false;
    }
    set_impact_depth(depth);
    set_impact_filter(filter);
    apply_reviewed(*review);
    return true;
}

void WorkController::choose_impact_depth(int depth) {
    const int chosen = clamp_depth(depth);
    // A new item keeps the choice until its first save stores it.
    if (work_id() < 1) {
        // Set before the review, since review_edited() takes its depth from impact_depth().
        set_impact_depth(chosen);
        review_edited();
        return;
    }
    (void)review_at(chosen, impact_filter());
}

// A filter needs no new review: the suggestion list stays whole, and add_scope_items() applies the
// filter itself. For a stored item the setting is saved first, so a failed write leaves the old
// filter showing.
void WorkController::choose_impact_filter(int filter) {
    const int chosen = clamp_filter(filter);
    if (work_id() >= 1) {
        if (Status stored = save_impact_view_settings(store(), work_id(), impact_depth(), chosen);
            !stored) {
            show_status(m_window, stored.error());
            return;
        }
    }
    set_impact_filter(chosen);
}

// For an item not saved yet the step is not looked at: the hint and a new review are the answer to
// each of them. For a stored item, steps other than the two handled below do nothing.
void WorkController::show_impact_suggestions(int step) {
    if (work_id() < 1) {
        show_success(m_window, QStringLiteral("Select projects, servers, or resources below"));
        review_edited();
        return;
    }
    if (step == static_cast<int>(ReadinessAction::ReviewScope)) {
        show_success(m_window,
                     QStringLiteral("Review the project, server, and resource scope below"));
        return;
    }
    if (step != static_cast<int>(ReadinessAction::ReviewImpact))
        return;
    // Goes back to depth 1 and filter 0 whatever was chosen before, and stores both. The message
    // appears only if that succeeded, as review_at() has otherwise shown an error.
    if (review_at(1, 0))
        show_success(m_window, QStringLiteral("Showing all direct impact suggestions"));
}

void WorkController::restore_ignored_impacts() {
    if (work_id() < 1) {
        // Nothing is stored for a new item, so emptying these two lists is the whole restore.
        m_ignored_assets.clear();
        m_ignored_linked.clear();
        review_edited();
        show_success(m_window, QStringLiteral("Ignored impacts restored for review"));
        return;
    }
    if (Status restored = norva::restore_ignored_impacts(store(), work_id()); !restored) {
        show_status(m_window, restored.error());
        return;
    }
    review_edited();
    show_success(m_window, QStringLiteral("Ignored impacts restored for review"));
}

namespace {

/// Choose the row of `model` whose `key` is `value`, marking it added by hand when it has no
/// origin yet; false when no row has that key.
template <typename Row> bool choose_added(RowListModel& model, qint64 value, qint64 Row::*key) {
    // Works on a copy of the rows and hands the full list back, matched by key, so the model
    // changes the chosen row in place.
    QList<Row> rows = model.rows<Row>();
    const auto row = std::ranges::find(rows, value, key);
    if (row == rows.end())
        return false;
    // A row that was already chosen also gives true, so the caller counts it as chosen again.
    row->selected = true;
    // Row types without an origin, such as the server choices, skip this at compile time. An
    // origin that is already there is kept.
    if constexpr (requires { row->origin; })
        if (row->origin.isEmpty())
            row->origin = QStringLiteral("manual");
    model.update_by_key(rows, key);
    return true;
}

} // namespace

bool WorkController::choose_from_review(const QString& type, qint64 id) {
    // The row comes into the scope as edited and stays where it is.
    if (type.isEmpty())
        return choose_added(*work_asset_choices(), id, &ui::WorkAssetChoice::id);
    // The same id can occur in several lists, so the type decides which one is searched. Linked
    // rows are found by their combined key: domain 4 is looked up as 4 * 3 + 1 = 13.
    if (type == u"server")
        return choose_added(*work_server_choices(), id, &ui::WorkScopeChoice::id);
    return choose_added(*work_linked_choices(), linked_choice_key(to_utf8(type), id),
                        &ui::WorkLinkedChoice::key);
}

void WorkController::add_scope_items() {
    // Exactly the suggestions shown under the kind filter: "Add all" adds what the user sees.
    const auto kind = impact_filter_kind(impact_filter());
    // The suggestions are gathered twice: split in two for the store call, and as pairs of type
    // and id in the order shown for choosing the editor's rows.
    std::vector<std::int64_t> assets;
    std::vector<LinkedResource> linked;
    QList<std::pair<QString, qint64>> shown;
    for (const ui::WorkImpactSuggestion& s : impact_suggestions_list()) {
        // The match is on the label text, so the text impact_filter_kind() gives has to equal the
        // rows' kind label exactly. Without a kind, every row passes.
        if (kind && to_utf8(s.kind_label) != *kind)
            continue;
        // An empty type marks a resource of the projects. In the other rows asset_id holds the id
        // of the linked resource.
        if (s.resource_type.isEmpty())
            assets.push_back(s.asset_id);
        else
            linked.push_back(LinkedResource{to_utf8(s.resource_type), s.asset_id});
        shown.append({s.resource_type, s.asset_id});
    }
    std::int64_t added = 0;
    if (work_id() >= 1) {
        // The store is written before any row is chosen, so a refusal leaves the editor's scope as
        // it was.
        const Result<std::int64_t> stored = add_to_work_scope(store(), work_id(), assets, linked);
        if (!stored) {
            show_status(m_window, stored.error());
            return;
        }
        added = *stored;
    }
    // The rows are chosen for a stored item too, so that the lists match what was just written.
    // Only a new item reports this count: with three suggestions shown and a row found for two, it
    // says 2. A stored item reports the store's number.
    std::int64_t chosen = 0;
    for (const auto& [type, id] : shown)
        chosen += choose_from_review(type, id) ? 1 : 0;
    if (work_id() < 1)
        added = chosen;
    added_from_review(QStringLiteral("Added ") + QString::number(added) +
                      QStringLiteral(" impact(s) to scope"));
}

// Runs after the rows have been chosen, since both the summary and the review read the choice
// lists. A new item stops before the inbox is rebuilt, because nothing has been written yet.
void WorkController::added_from_review(const QString& done) {
    update_scope_summary();
    review_edited();
    if (work_id() < 1) {
        show_success(m_window, done + QStringLiteral("; Save stores it with the new work"));
        return;
    }
    // refresh() runs before the call it is an argument of, so the outcome shown takes in whether
    // the inbox could be rebuilt.
    show_write_outcome(m_window, done, refresh());
}

void WorkController::ignore_impact(qint64 asset_id) {
    // Before the first save the review of the scope as edited leaves it out, and the save
    // stores it, as Add works on that scope.
    if (work_id() < 1) {
        // Ignoring the same resource twice keeps one entry, in its first place.
        if (std::ranges::find(m_ignored_assets, asset_id) == m_ignored_assets.end())
            m_ignored_assets.push_back(asset_id);
        review_edited();
        show_success(m_window, QStringLiteral("Impact reviewed and ignored"));
        return;
    }
    if (Status ignored = norva::ignore_impact(store(), work_id(), asset_id); !ignored) {
        show_status(m_window, ignored.error());
        return;
    }
    review_edited();
    show_success(m_window, QStringLiteral("Impact reviewed and ignored"));
}

// For a stored item the write comes first, and a refusal returns with the editor's row unchosen. A
// new item only has its row chosen.
void WorkController::add_impact_to_scope(qint64 asset_id) {
    if (work_id() >= 1)
        if (Status added = norva::add_impact_to_scope(store(), work_id(), asset_id); !added) {
            show_status(m_window, added.error());
            return;
        }
    choose_from_review(QString(), asset_id);
    added_from_review(QStringLiteral("Impact added to scope"));
}

// Follows ignore_impact(), with the type and id together naming the resource, as an id alone does
// not tell a domain from a service.
void WorkController::ignore_link_impact(const QString& type, qint64 id) {
    if (work_id() < 1) {
        const LinkedResource resource{to_utf8(type), id};
        if (std::ranges::find(m_ignored_linked, resource) == m_ignored_linked.end())
            m_ignored_linked.push_back(resource);
        review_edited();
        show_success(m_window, QStringLiteral("Impact reviewed and ignored"));
        return;
    }
    if (Status ignored =
            norva::ignore_link_impact(store(), work_id(), LinkedResource{to_utf8(type), id});
        !ignored) {
        show_status(m_window, ignored.error());
        return;
    }
    review_edited();
    show_success(m_window, QStringLiteral("Impact reviewed and ignored"));
}

void WorkController::add_link_impact_to_scope(const QString& type, qint64 id) {
    if (work_id() >= 1)
        if (Status added = norva::add_link_impact_to_scope(store(), work_id(),
                                                           LinkedResource{to_utf8(type), id});
            !added) {
            show_status(m_window, added.error());
            return;
        }
    choose_from_review(type, id);
    added_from_review(QStringLiteral("Impact added to scope"));
}

// A checklist item belongs to a stored work item, so nothing happens until the first save has
// given the item an id.
void WorkController::add_checklist_item() {
    if (work_id() < 1)
        return;
    if (auto added = norva::add_checklist_item(store(), work_id(), to_utf8(new_checklist_title()));
        !added) {
        show_status(m_window, added.error());
        return;
    }
    // Cleared only after the add succeeded, so a refused title stays in the field to be corrected.
    set_new_checklist_title(QString());
    refresh_checklist();
    // The cards show checklist text as well, so the inbox is rebuilt along with the dialog's list.
    show_write_outcome(m_window, QStringLiteral("Checklist item added"), refresh());
}

void WorkController::toggle_checklist_item(qint64 id, bool completed) {
    if (Status set = set_checklist_item_completed(store(), id, completed); !set) {
        show_status(m_window, set.error());
        return;
    }
    refresh_checklist();
    // The message is empty, so what this passes on is the result of the rebuild.
    show_write_outcome(m_window, QString(), refresh());
}

void WorkController::move_checklist_item(qint64 id, int direction) {
    if (Status moved = norva::move_checklist_item(store(), id, direction); !moved) {
        show_status(m_window, moved.error());
        return;
    }
    // Only the dialog's list is read again: unlike adding, ticking and deleting, a move does not
    // rebuild the inbox.
    refresh_checklist();
}

void WorkController::delete_checklist_item(qint64 id) {
    if (Status deleted = norva::delete_checklist_item(store(), id); !deleted) {
        show_status(m_window, deleted.error());
        return;
    }
    // The dialog is read again before the inbox, so its list is already up to date if the rebuild
    // fails.
    refresh_checklist();
    show_write_outcome(m_window, QStringLiteral("Checklist item deleted"), refresh());
}

} // namespace norva::ui
