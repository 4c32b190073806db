#include "support/read_refusal.hpp"
#include "ui/window/status_line.hpp"
#include "work/work_test_fixture.hpp"

#include <QSignalSpy>
#include <QString>

#include <functional>

namespace norva::test {
namespace {

using WorkInbox = WorkShell;
using WorkEditor = WorkShell;

TEST_F(WorkInbox, SearchAndChoicesRebuildBothViews) {
    add_item("Renew certificate");
    add_item("Move blog", "blocked");
    refresh();
    EXPECT_EQ(card_titles(), (QStringList{"Renew certificate", "Move blog"}));

    work.work_search_changed(QStringLiteral("  BLOG "), 0, 0, 0);
    EXPECT_EQ(card_titles(), QStringList{"Move blog"});
    EXPECT_EQ(work.work_rows_list().size(), 1);
    EXPECT_EQ(work.work_search_text(), QStringLiteral("  BLOG ")) << "kept as typed";

    work.work_search_changed(QString(), 0, 6, 4);
    EXPECT_TRUE(card_titles().isEmpty()) << "status 6 is done";
    EXPECT_EQ(work.work_status_filter(), 6);
    EXPECT_EQ(work.work_sort(), 4);
}

TEST_F(WorkInbox, TheTableTakesOnlySortKeysOfItsColumns) {
    add_item("b");
    add_item("a");
    refresh();
    work.sort_work_table(1);
    EXPECT_EQ(work.work_table_sort(), 1);
    EXPECT_EQ(work.work_rows_list().front().cells.front(), QStringLiteral("b"));
    for (int key : {12, 17, -1, 99}) {
        work.sort_work_table(key);
        EXPECT_EQ(work.work_table_sort(), 1) << key;
    }
    EXPECT_EQ(work.work_rows_list().front().cells.front(), QStringLiteral("b"));
}

// The cards' due states follow the area's one source of today's date: the same stored dates
// read differently on either side of midnight.
TEST_F(WorkInbox, DueStatesFollowTheGivenToday) {
    add_item("today", "inbox", "2026-12-31");
    add_item("tomorrow", "inbox", "2027-01-01");
    add_item("in a week", "inbox", "2027-01-07");
    add_item("later", "inbox", "2027-01-08");
    add_item("window", "inbox", "Q1");
    const auto labels = [this] {
        QStringList out;
        for (const ui::WorkCardRow& card : work.work_cards_list())
            out.append(card.due_label);
        return out;
    };
    refresh();
    EXPECT_EQ(labels(),
              (QStringList{"Due today", "Due soon", "Due soon", "Scheduled", "Flexible"}));
    today = "2027-01-01";
    refresh();
    EXPECT_EQ(labels(), (QStringList{"Overdue", "Due today", "Due soon", "Due soon", "Flexible"}));
}

TEST_F(WorkEditor, ABlankEditorOffersTheWholeScopeWithNothingChosen) {
    const std::int64_t shop = add_project("Shop");
    add_asset(shop, "website", "shop.example");
    insert("INSERT INTO server_records (name, purpose, tags, ip_address, ports) "
           "VALUES ('web', 'web', 'web', '10.0.0.1', '22')");
    work.blank_editor();
    ASSERT_EQ(work.work_project_choices_list().size(), 1);
    EXPECT_EQ(work.work_server_choices_list().size(), 1);
    ASSERT_EQ(work.work_asset_choices_list().size(), 1);
    EXPECT_FALSE(work.work_asset_choices_list().front().selected);
    EXPECT_EQ(work.work_next_step(), 1);
    EXPECT_EQ(work.work_readiness_text(), QStringLiteral("Add a project or resource scope"));

    // After an archive the lists are filled again for the next new item.
    const std::int64_t id = add_item("to archive");
    refresh();
    work.open_work_item(id);
    work.archive_work_item();
    EXPECT_EQ(status(), QStringLiteral("Work archived"));
    EXPECT_EQ(work.work_id(), 0);
    EXPECT_EQ(work.work_project_choices_list().size(), 1);
    EXPECT_EQ(work.work_asset_choices_list().size(), 1);
}

TEST_F(WorkEditor, ANewItemIsCreatedWithItsScopeAndStaysOpen) {
    const std::int64_t shop = add_project("Shop");
    const std::int64_t site = add_asset(shop, "website", "shop.example");
    work.blank_editor();
    work.set_work_title(QStringLiteral("Move the shop"));
    work.set_work_kind_index(4);
    work.set_work_status_index(1);
    work.toggle_work_project_choice(shop, true);
    work.toggle_work_asset_choice(site, true);
    EXPECT_EQ(work.work_asset_choices_list().front().origin, QStringLiteral("direct"));
    EXPECT_EQ(work.work_project_count(), 1);
    work.save_work_item();
    EXPECT_EQ(status(), QStringLiteral("Work saved"));
    ASSERT_GE(work.work_id(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items WHERE title = 'Move the shop' "
                    "AND kind = 'migration' AND status = 'planned'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id = ?1",
                    static_cast<std::int64_t>(work.work_id())),
              1);
    EXPECT_EQ(work.checklist_items_list().size(), 3) << "the starter steps";
    EXPECT_EQ(card_titles(), QStringList{"Move the shop"});
    EXPECT_EQ(work.work_cards_list().front().scope, QStringLiteral("1P · 1A"));
}

// A save whose scope links fail leaves no item behind, so saving again does not make a
// second one; the editor stays a new item with what was typed.
TEST_F(WorkEditor, AFailedScopeLeavesNoNewItemBehind) {
    const std::int64_t shop = add_project("Shop");
    work.blank_editor();
    work.set_work_title(QStringLiteral("Move the shop"));
    work.toggle_work_project_choice(shop, true);
    refuse("INSERT", "work_item_projects");
    work.save_work_item();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_NE(status(), QStringLiteral("Work saved"));
    EXPECT_EQ(work.work_id(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items"), 0);

    run_sql("DROP TRIGGER refuse_INSERT_work_item_projects");
    work.save_work_item();
    EXPECT_EQ(status(), QStringLiteral("Work saved"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items"), 1);
}

// An item archived (or gone) behind the editor is refused: its scope is not replaced and the
// editor never says "Work saved".
TEST_F(WorkEditor, SavingAnArchivedItemIsRefusedAndTouchesNoScope) {
    const std::int64_t shop = add_project("Shop");
    const std::int64_t site = add_asset(shop, "website", "shop.example");
    const std::int64_t id = add_item("Move the shop");
    refresh();
    work.open_work_item(id);
    work.toggle_work_asset_choice(site, true);
    run_sql("UPDATE work_items SET archived_at = CURRENT_TIMESTAMP");
    work.save_work_item();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(status(), QStringLiteral("This work item is archived or no longer exists"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_assets"), 0);

    run_sql("DELETE FROM work_items");
    work.save_work_item();
    EXPECT_EQ(status(), QStringLiteral("This work item is archived or no longer exists"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items"), 0);
}

// An item that fails to load leaves the editor blank, never on the item shown before, where
// the next save would write.
TEST_F(WorkEditor, AnItemThatFailsToLoadLeavesTheEditorBlank) {
    const std::int64_t first = add_item("first");
    const std::int64_t second = add_item("second");
    refresh();
    work.open_work_item(first);
    ASSERT_EQ(work.work_title(), QStringLiteral("first"));
    run_sql("ALTER TABLE checklist_items RENAME TO checklist_items_away");
    work.open_work_item(second);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(work.work_id(), 0);
    EXPECT_EQ(work.work_title(), QString());

    run_sql("ALTER TABLE checklist_items_away RENAME TO checklist_items");
    work.open_work_item(first);
    run_sql("UPDATE work_items SET archived_at = CURRENT_TIMESTAMP WHERE id = " +
            std::to_string(second));
    work.open_work_item(second);
    EXPECT_EQ(work.work_id(), 0) << "an item no longer active opens nothing";
}

TEST_F(WorkEditor, ArchiveSaysArchivedOnlyWhenItArchived) {
    const std::int64_t id = add_item("gone soon");
    refresh();
    work.open_work_item(id);
    run_sql("UPDATE work_items SET archived_at = CURRENT_TIMESTAMP");
    work.archive_work_item();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(status(), QStringLiteral("This work item is archived or no longer exists"));
    EXPECT_EQ(work.work_id(), 0);
    EXPECT_TRUE(card_titles().isEmpty());
}

TEST_F(WorkEditor, StatusChangesFromACard) {
    const std::int64_t open = add_item("open", "ready");
    const std::int64_t other = add_item("other", "in_progress");
    add_step(other, "verify");
    refresh();
    work.open_work_item(open);

    work.change_work_status(open, QStringLiteral("in_progress"));
    EXPECT_EQ(status(), QStringLiteral("Work marked In progress"));
    EXPECT_EQ(work.work_status_index(), 3) << "the open item is reloaded";

    work.set_work_title(QStringLiteral("typed, not saved"));
    work.change_work_status(other, QStringLiteral("done"));
    EXPECT_EQ(status(), QStringLiteral("Complete every checklist item before "
                                       "marking Work Done"));
    EXPECT_EQ(work.work_title(), QStringLiteral("typed, not saved"));

    work.change_work_status(other, QStringLiteral(" done"));
    EXPECT_EQ(status(), QStringLiteral("Unknown Work status"));
    work.change_work_status(other, QStringLiteral("blocked"));
    EXPECT_EQ(status(), QStringLiteral("Work marked Blocked"));
    EXPECT_EQ(work.work_title(), QStringLiteral("typed, not saved")) << "another item's change";
    EXPECT_EQ(work.work_cards_list().at(1).status_label, QStringLiteral("Blocked"));
}

// A title that overrides its direction is shown isolated, so the card's and the table's other
// texts keep their order; a plain title is shown as it is.
TEST_F(WorkInbox, TitlesAreShownWithTheirDirectionIsolated) {
    add_item("\u202Eevil", "ready");
    add_item("plain", "planned");
    refresh();
    const QString isolated = QStringLiteral("\u2068\u202Eevil\u2069");
    EXPECT_EQ(card_titles(), (QStringList{isolated, QStringLiteral("plain")}));
    QStringList table_cells;
    for (const ui::GridRow& row : work.work_rows_list())
        table_cells.append(row.cells);
    EXPECT_TRUE(table_cells.contains(isolated)) << table_cells.join(u'|').toStdString();
    EXPECT_TRUE(table_cells.contains(QStringLiteral("plain")));
}

// A write that succeeds and a refresh that then fails: the status line says what was written
// and that the page is behind, never the bare success.
TEST_F(WorkEditor, ARefreshFailingAfterAWriteIsReported) {
    struct Case {
        const char* name;
        const char* written_table;
        std::function<void(ui::WorkController&, std::int64_t item, std::int64_t step)> act;
        const char* stored;
        QString done;
    };
    const Case cases[] = {
        {"status change", "work_items",
         [](auto& w, auto item, auto) { w.change_work_status(item, QStringLiteral("blocked")); },
         "SELECT COUNT(*) FROM work_items WHERE status = 'blocked'", "Work marked Blocked"},
        {"archive", "work_items", [](auto& w, auto, auto) { w.archive_work_item(); },
         "SELECT COUNT(*) FROM work_items WHERE archived_at IS NOT NULL", "Work archived"},
        {"checklist step added", "checklist_items",
         [](auto& w, auto, auto) {
             w.set_new_checklist_title(QStringLiteral("second"));
             w.add_checklist_item();
         },
         "SELECT COUNT(*) FROM checklist_items WHERE title = 'second'", "Checklist item added"},
        {"checklist step ticked", "checklist_items",
         [](auto& w, auto, auto step) { w.toggle_checklist_item(step, true); },
         "SELECT COUNT(*) FROM checklist_items WHERE completed = 1", ""},
        {"checklist step deleted", "checklist_items",
         [](auto& w, auto, auto step) { w.delete_checklist_item(step); },
         "SELECT COUNT(*) = 0 FROM checklist_items", "Checklist item deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_sql("DELETE FROM checklist_items; DELETE FROM work_items;");
        const std::int64_t item = add_item("Rollout", "ready");
        const std::int64_t step = add_step(item, "first");
        refresh();
        work.open_work_item(item);
        {
            ReadRefusal refusal(workspace.store().db());
            refusal.refuse_after_write_to(c.written_table);
            c.act(work, item, step);
        }
        EXPECT_EQ(count(c.stored), 1) << "the write itself went through";
        EXPECT_TRUE(window.status_is_error());
        const QString& done = c.done;
        EXPECT_TRUE(status().startsWith(
            done.isEmpty() ? QStringLiteral("The page could not be refreshed: ")
                           : done + QStringLiteral(", but the page could not be refreshed: ")))
            << status().toStdString();
    }
}

// A store fault names its cause in the status line, and the editor keeps what was typed.
TEST_F(WorkEditor, AStoreFaultNamesItsCauseAndTheFormKeepsItsText) {
    struct Case {
        const char* name;
        std::string provoke;
        AppError fault;
    };
    const Case cases[] = {
        {"read-only", "PRAGMA query_only = 1", AppError{errors::ReadOnlyStore{}}},
        // The file may grow no further than it is: the disk is as good as full.
        {"disk full", "", AppError{errors::StoreFull{}}},
    };
    // An item already fills most of its page, and no free page is left: the new item needs a
    // page of its own.
    run_sql("INSERT INTO work_items (title, kind, notes) "
            "VALUES ('Filler', 'task', replace(hex(zeroblob(1500)), '0', 'f')); VACUUM;");
    const QString notes(4000, QLatin1Char('n'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_sql("PRAGMA query_only = 0; PRAGMA max_page_count = 1073741823;");
        work.blank_editor();
        work.set_work_title(QStringLiteral("Typed before the fault"));
        work.set_work_notes(notes);
        const std::int64_t pages = count("PRAGMA page_count");
        run_sql(c.provoke.empty() ? "PRAGMA max_page_count = " + std::to_string(pages) : c.provoke);
        work.save_work_item();
        EXPECT_EQ(status(), ui::status_message(c.fault));
        EXPECT_TRUE(window.status_is_error());
        EXPECT_EQ(work.work_title(), QStringLiteral("Typed before the fault"));
        EXPECT_EQ(work.work_notes(), notes);
        EXPECT_EQ(work.work_id(), 0);
    }
    run_sql("PRAGMA query_only = 0; PRAGMA max_page_count = 1073741823;");
}

/// What a model told its views since the spy was made.
struct ModelSpy {
    explicit ModelSpy(ui::RowListModel* model)
        : resets(model, &QAbstractItemModel::modelReset),
          changed(model, &QAbstractItemModel::dataChanged),
          removed(model, &QAbstractItemModel::rowsRemoved),
          inserted(model, &QAbstractItemModel::rowsInserted) {}

    /// The first row of each change reported row by row.
    QList<int> changed_rows() const {
        QList<int> rows;
        for (const QList<QVariant>& signal : changed)
            rows.append(signal.at(0).toModelIndex().row());
        return rows;
    }

    QSignalSpy resets;
    QSignalSpy changed;
    QSignalSpy removed;
    QSignalSpy inserted;
};

// A status change from a card touches the one card and table row of its item (the list
// keeps its delegates, the focus and its scroll position), and lists the items as a fresh
// read of the store would.
TEST_F(WorkInbox, AStatusChangeUpdatesTheOneRowOfItsItem) {
    const std::int64_t a = add_item("a");
    const std::int64_t b = add_item("b");
    add_item("c");
    refresh();
    {
        ModelSpy cards(work.work_cards());
        ModelSpy rows(work.work_rows());
        work.change_work_status(b, QStringLiteral("blocked"));
        EXPECT_EQ(cards.resets.count() + rows.resets.count(), 0);
        EXPECT_EQ(cards.changed_rows(), QList<int>{1});
        EXPECT_EQ(rows.changed_rows(), QList<int>{1});
        EXPECT_EQ(work.work_cards_list().at(1).status_label, QStringLiteral("Blocked"));
        EXPECT_EQ(work.work_rows_list().at(1).cells.at(3), QStringLiteral("Blocked"));
    }
    {
        // A cancelled item moves below the open ones, as the store lists it.
        ModelSpy cards(work.work_cards());
        work.change_work_status(a, QStringLiteral("cancelled"));
        EXPECT_EQ(cards.resets.count(), 0);
        EXPECT_EQ(card_titles(), (QStringList{"b", "c", "a"}));
    }
    {
        // Under a status choice the item leaves the list once it no longer matches.
        work.work_search_changed(QString(), 0, 5, 0);
        ASSERT_EQ(card_titles(), QStringList{"b"});
        ModelSpy cards(work.work_cards());
        work.change_work_status(b, QStringLiteral("ready"));
        EXPECT_EQ(cards.resets.count(), 0);
        EXPECT_EQ(cards.removed.count(), 1);
        EXPECT_TRUE(card_titles().isEmpty());
    }
    work.work_search_changed(QString(), 0, 0, 0);
    const std::vector<WorkCardData> fresh =
        build_work_page(list_work_items(workspace.store(), today).value(), WorkListState{}).cards;
    ASSERT_EQ(work.work_cards_list().size(), static_cast<qsizetype>(fresh.size()));
    for (std::size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(work.work_cards_list().at(static_cast<qsizetype>(i)).status_label,
                  QString::fromStdString(fresh[i].status_label));
}

// When the store changed behind the list, a status change reads it afresh.
TEST_F(WorkInbox, AStatusChangeAfterAnotherChangeReadsTheStore) {
    const std::int64_t a = add_item("a");
    refresh();
    add_item("written elsewhere");
    run_sql("UPDATE work_items SET title = 'a, renamed' WHERE title = 'a'");
    work.change_work_status(a, QStringLiteral("planned"));
    EXPECT_EQ(card_titles(), (QStringList{"a, renamed", "written elsewhere"}));
    EXPECT_EQ(work.work_cards_list().at(0).status_label, QStringLiteral("Planned"));

    // A refused change leaves the list as it was and later changes still see the store.
    work.change_work_status(9999, QStringLiteral("ready"));
    EXPECT_EQ(card_titles(), (QStringList{"a, renamed", "written elsewhere"}));
    add_item("third");
    work.change_work_status(a, QStringLiteral("blocked"));
    EXPECT_EQ(card_titles(), (QStringList{"a, renamed", "written elsewhere", "third"}));
}

// The rows of items left out by a search come back as the store now holds them, in both views:
// a row made before is reused only while its item is unchanged.
TEST_F(WorkInbox, ItemsListedAgainShowWhatChangedWhileTheyWereLeftOut) {
    const std::int64_t a = add_item("alpha");
    add_item("beta");
    refresh();
    work.work_search_changed(QStringLiteral("beta"), 0, 0, 0);
    ASSERT_EQ(card_titles(), QStringList{"beta"});
    run_sql("UPDATE work_items SET title = 'alpha, renamed' WHERE id = " + std::to_string(a));
    work.work_search_changed(QString(), 0, 0, 0);
    EXPECT_EQ(card_titles(), (QStringList{"alpha, renamed", "beta"}));
    EXPECT_EQ(work.work_rows_list().at(0).cells.at(0), QStringLiteral("alpha, renamed"));

    // Back to its first title: the row shows it again, not the one made for the rename.
    run_sql("UPDATE work_items SET title = 'alpha' WHERE id = " + std::to_string(a));
    work.change_work_status(a, QStringLiteral("planned"));
    EXPECT_EQ(card_titles(), (QStringList{"alpha", "beta"}));
    EXPECT_EQ(work.work_rows_list().at(0).cells.at(0), QStringLiteral("alpha"));
    EXPECT_EQ(work.work_cards_list().at(0).status_label, QStringLiteral("Planned"));
}

// The cards are hidden behind the table and follow it only once the card view opens: then
// they list what the table lists, row by row (no reset), with what changed meanwhile.
TEST_F(WorkInbox, TheCardViewOpensOnWhatTheTableViewListed) {
    const std::int64_t a = add_item("alpha");
    const std::int64_t b = add_item("beta");
    add_item("gamma");
    refresh();
    struct Case {
        const char* what;
        std::function<void()> in_table_view;
        QStringList cards;
    };
    const Case cases[] = {
        {"a search", [&] { work.work_search_changed(QStringLiteral("ta"), 0, 0, 0); }, {"beta"}},
        {"a search widened again",
         [&] { work.work_search_changed(QStringLiteral("a"), 0, 0, 0); },
         {"alpha", "beta", "gamma"}},
        {"a status change",
         [&] { work.change_work_status(b, QStringLiteral("cancelled")); },
         {"alpha", "gamma", "beta"}},
        {"a sort",
         [&] { work.work_search_changed(QStringLiteral("a"), 0, 0, 4); },
         {"alpha", "beta", "gamma"}},
        {"an item renamed in the store, then a search",
         [&] {
             run_sql("UPDATE work_items SET title = 'alpha, renamed' WHERE id = " +
                     std::to_string(a));
             work.work_search_changed(QStringLiteral("alpha"), 0, 0, 0);
         },
         {"alpha, renamed"}},
    };
    for (const Case& c : cases) {
        work.set_work_table_view(true);
        c.in_table_view();
        QStringList table;
        for (const ui::GridRow& row : work.work_rows_list())
            table.append(row.cells.front());
        ModelSpy cards(work.work_cards());
        work.set_work_table_view(false);
        EXPECT_EQ(card_titles(), c.cards) << c.what;
        EXPECT_EQ(table, c.cards) << c.what << ": the table listed the same items";
        EXPECT_EQ(cards.resets.count(), 0) << c.what;
        EXPECT_FALSE(window.status_is_error()) << c.what;
    }
    // Back and forth with nothing changed: the cards stay as they are.
    work.set_work_table_view(true);
    ModelSpy cards(work.work_cards());
    work.set_work_table_view(false);
    EXPECT_EQ(cards.changed.count() + cards.removed.count() + cards.inserted.count() +
                  cards.resets.count(),
              0);
}

TEST_F(WorkEditor, KindAndStatusOutsideTheirListsAreRefused) {
    work.set_work_title(QStringLiteral("x"));
    work.set_work_kind_index(7);
    work.save_work_item();
    EXPECT_EQ(status(), QStringLiteral("Type must be change, task, renewal, incident, migration, "
                                       "launch, or maintenance"));
    work.set_work_kind_index(0);
    work.set_work_status_index(-1);
    work.save_work_item();
    EXPECT_EQ(status(), QStringLiteral("Status must be inbox, planned, ready, in_progress, "
                                       "blocked, done, or cancelled"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items"), 0);
}

TEST_F(WorkEditor, ResourceChoicesKeepTheirOrigin) {
    const std::int64_t shop = add_project("Shop");
    const std::int64_t manual = add_asset(shop, "domain", "example.com");
    const std::int64_t fresh = add_asset(shop, "website", "shop.example");
    const std::int64_t id = add_item("Move");
    scope(id, manual, "manual");
    refresh();
    work.open_work_item(id);
    work.toggle_work_asset_choice(manual, false);
    work.toggle_work_asset_choice(manual, true);
    work.toggle_work_asset_choice(fresh, true);
    work.toggle_work_asset_choice(9999, true);
    const QList<ui::WorkAssetChoice> rows = work.work_asset_choices_list();
    EXPECT_EQ(rows.at(0).origin, QStringLiteral("manual"));
    EXPECT_EQ(rows.at(1).origin, QStringLiteral("direct"));
    EXPECT_EQ(work.work_asset_count(), 2);
}

// A toggle changes its one row in place: the list keeps every delegate (so the focused row and
// the strip's scroll position stay with the user), and the next toggle acts on the same row.
TEST_F(WorkEditor, AScopeToggleChangesOnlyItsRow) {
    const std::int64_t shop = add_project("Shop");
    const std::int64_t blog = add_project("Blog");
    add_project("Docs");
    const std::int64_t site = add_asset(shop, "website", "shop.example");
    add_asset(shop, "domain", "shop.test");
    const std::int64_t server =
        insert("INSERT INTO server_records (name, purpose, tags, ip_address, ports) "
               "VALUES ('web', 'web', 'web', '10.0.0.1', '22')");
    work.blank_editor();
    struct Case {
        const char* name;
        QAbstractItemModel* model;
        std::function<void(bool)> toggle;
        std::function<bool()> selected;
    };
    const auto project_selected = [this](std::int64_t id) {
        for (const ui::WorkScopeChoice& row : work.work_project_choices_list())
            if (row.id == id)
                return row.selected;
        return false;
    };
    const std::vector<Case> cases = {
        {"a project", work.work_project_choices(),
         [&](bool on) { work.toggle_work_project_choice(blog, on); },
         [&] { return project_selected(blog); }},
        {"a server", work.work_server_choices(),
         [&](bool on) { work.toggle_work_server_choice(server, on); },
         [&] { return work.work_server_choices_list().value(0).selected; }},
        {"a resource", work.work_asset_choices(),
         [&](bool on) { work.toggle_work_asset_choice(site, on); },
         [&] {
             for (const ui::WorkAssetChoice& row : work.work_asset_choices_list())
                 if (row.id == site)
                     return row.selected;
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy resets(c.model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(c.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(c.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(c.model, &QAbstractItemModel::dataChanged);
        const int rows = c.model->rowCount();
        for (const bool on : {true, false, true}) {
            c.toggle(on);
            EXPECT_EQ(c.selected(), on);
        }
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(removed.count(), 0);
        EXPECT_EQ(inserted.count(), 0);
        ASSERT_EQ(changed.count(), 3);
        for (const QList<QVariant>& signal : changed) {
            const auto from = signal.at(0).value<QModelIndex>();
            const auto to = signal.at(1).value<QModelIndex>();
            EXPECT_EQ(from.row(), to.row()) << "one row at a time";
        }
        EXPECT_EQ(c.model->rowCount(), rows);
    }
    EXPECT_TRUE(project_selected(blog));
    EXPECT_FALSE(project_selected(shop)) << "no row the user did not toggle";
}

} // namespace
} // namespace norva::test
