/*
 * Drives the work editor through a real shell and checks how an item's scope is shown, reviewed
 * and saved, and how the work page follows writes to its store. The fixtures write rows with SQL,
 * the tests then change the item through the controller, and the results are read back both from
 * the controller's texts and from the stored rows. The last test keeps its store in a file instead
 * of in memory, because a second connection has to write to it.
 */
#include "support/store_notices.hpp"
#include "support/temp_dir.hpp"
#include "ui/common/page.hpp"
#include "ui/common/row_list_model.hpp"
#include "work/work_scope.hpp"
#include "work/work_test_fixture.hpp"

#include <QSignalSpy>
#include <QString>

#include <functional>
#include <optional>

namespace norva::test {
namespace {

/// The editor over an item whose scope holds a record the scope lists no longer offer as
/// active: a hidden server, a hidden resource or an archived project.
class WorkHiddenScope : public WorkShell {
  protected:
    // The table name is spliced into the text because SQL cannot bind one as a parameter; the item
    // id is bound as ?1. It counts the links of the current `item`, so that must be set first.
    std::int64_t stored(std::string_view table) {
        return count("SELECT COUNT(*) FROM " + std::string(table) + " WHERE work_item_id = ?1",
                     item);
    }

    // The labels keep the order of the controller's list, so comparing the result checks order and
    // number as well as text.
    QStringList scope_entries() const {
        QStringList out;
        for (const ui::WorkScopeEntry& entry : work.work_scope_entries_list())
            out.append(entry.label);
        return out;
    }

    // Set anew in each round of the test and read by stored().
    std::int64_t item = 0;
};

// A save writes only what the user changed: a link to a record the lists would not offer is
// shown marked and counted, a save with or without other changes keeps it, and taking it out
// on purpose removes it.
TEST_F(WorkHiddenScope, LinksToHiddenRecordsAreKeptUntilTakenOut) {
    // One kind of link. The two functions wrap the controller's differently named methods, so that
    // one loop can run the same steps for the three kinds.
    struct Record {
        const char* name;
        const char* table; ///< where its link is stored
        QString marked;    ///< how the editor lists it
        std::function<int(ui::WorkController&)> count;
        std::function<void(ui::WorkController&, std::int64_t)> take_out;
    };
    std::int64_t record = 0;
    const std::vector<Record> records = {
        {"hidden server", "work_item_servers", QStringLiteral("web-01 · 10.0.0.1 [hidden]"),
         [](ui::WorkController& w) { return w.work_server_count(); },
         [](ui::WorkController& w, std::int64_t id) { w.toggle_work_server_choice(id, false); }},
        {"hidden resource", "work_item_assets", QStringLiteral("Shop · tls (certificate) [hidden]"),
         [](ui::WorkController& w) { return w.work_asset_count(); },
         [](ui::WorkController& w, std::int64_t id) { w.toggle_work_asset_choice(id, false); }},
        {"archived project", "work_item_projects", QStringLiteral("Old [hidden]"),
         [](ui::WorkController& w) { return w.work_project_count(); },
         [](ui::WorkController& w, std::int64_t id) { w.toggle_work_project_choice(id, false); }},
    };
    // The number of the action goes into the failure text: "hidden server / 2" is the round that
    // takes the server out.
    enum class Action { SaveAsItIs, SaveAnotherChange, TakeItOut };
    for (const Record& r : records)
        for (const Action action :
             {Action::SaveAsItIs, Action::SaveAnotherChange, Action::TakeItOut}) {
            const std::string name =
                std::string(r.name) + " / " + std::to_string(static_cast<int>(action));
            // The nine rounds, three records by three actions, share one store, so each begins by
            // removing what the round before it added.
            run_sql("DELETE FROM work_items; DELETE FROM projects; DELETE FROM server_records;");
            item = add_item("Move the shop");
            const std::string_view table = r.table;
            if (table == "work_item_servers") {
                // The server goes in already archived. The other two kinds are made by helpers
                // that do not set archived_at, so an update archives them afterwards.
                record = insert("INSERT INTO server_records (name, purpose, ip_address, ports, "
                                "archived_at) VALUES ('web-01', 'web', '10.0.0.1', '22', "
                                "CURRENT_TIMESTAMP)");
                insert("INSERT INTO work_item_servers (work_item_id, server_id) VALUES (?1, ?2)",
                       item, record);
            } else if (table == "work_item_assets") {
                record = add_asset(add_project("Shop"), "certificate", "tls");
                // There is no WHERE clause, so every asset in the store is archived. The project
                // stays active, which leaves the resource alone as the hidden part.
                run_sql("UPDATE assets SET archived_at = CURRENT_TIMESTAMP");
                scope(item, record);
            } else {
                record = add_project("Old");
                run_sql("UPDATE projects SET archived_at = CURRENT_TIMESTAMP");
                insert("INSERT INTO work_item_projects (work_item_id, project_id) VALUES (?1, ?2)",
                       item, record);
            }
            // The rows were written past the controller, so it reads the store again before the
            // item is opened.
            refresh();
            work.open_work_item(item);
            EXPECT_EQ(r.count(work), 1) << name << ": counted as the card counts it";
            // A project link is looked for among the project choices instead of the scope entries.
            // Taking the front one works because the round's archived project is the only project
            // left in the store.
            if (table != "work_item_projects")
                EXPECT_EQ(scope_entries(), QStringList{r.marked}) << name;
            else
                EXPECT_EQ(work.work_project_choices_list().front().label, r.marked) << name;

            // SaveAsItIs passes both conditions by, so the save below then runs with no field
            // touched.
            if (action == Action::SaveAnotherChange)
                work.set_work_notes(QStringLiteral("checked twice"));
            if (action == Action::TakeItOut)
                r.take_out(work, record);
            work.save_work_item();
            // A failed assertion leaves the whole test, not just the round, so later rounds do not
            // run on a store in doubt.
            ASSERT_EQ(status(), QStringLiteral("Work saved")) << name;
            // Expecting exactly 1 for the two other actions catches a link written twice as well
            // as one that was lost.
            EXPECT_EQ(stored(r.table), action == Action::TakeItOut ? 0 : 1) << name;
        }
}

/// An item with one website whose two domains hang on it, the website not yet in the scope.
class WorkEditedReview : public WorkShell {
  protected:
    // The two relations run in opposite directions: the site is the source towards example.com and
    // the target from example.org. The count of 2 expected later therefore needs both directions
    // to be followed. The certificate has no relation, so it brings no impact.
    void SetUp() override {
        const std::int64_t shop = add_project("Shop");
        site = add_asset(shop, "website", "shop.example");
        relate(site, add_asset(shop, "domain", "example.com"));
        relate(add_asset(shop, "domain", "example.org"), site);
        lone = add_asset(shop, "certificate", "tls");
        item = add_item("Move the shop", "planned");
        refresh();
    }

    // Reads the column from the database, so a status that is only chosen in the editor cannot
    // pass for a saved one. An item that does not exist gives an empty string.
    std::string stored_status() {
        auto stmt = workspace.store().db().prepare("SELECT status FROM work_items WHERE id = ?1");
        stmt->bind_all(item);
        return *stmt->step() ? stmt->text(0) : std::string();
    }

    std::int64_t site = 0, lone = 0, item = 0;
};

// The readiness line, its next step and the gate of Ready all follow the scope on screen.
TEST_F(WorkEditedReview, ASavedItemIsReviewedAsEdited) {
    work.open_work_item(item);
    EXPECT_EQ(work.work_readiness_text(), QStringLiteral("Add a project or resource scope"));

    // The site is only ticked on screen here. The impact of 2 must come from the editor's own
    // scope, since the link table is still empty, as the count after the refused save shows.
    work.toggle_work_asset_choice(site, true);
    EXPECT_EQ(work.impact_total_count(), 2);
    EXPECT_EQ(work.work_readiness_text(), QStringLiteral("2 potential impact(s) need review"));
    EXPECT_EQ(work.work_next_step_label(), QStringLiteral("Review impact"));

    // Index 2 is Ready, as the status stored at the end of this test shows. Choosing it adds the
    // owner and due date parts to the line, which were not asked for while the item was planned.
    work.set_work_status_index(2);
    EXPECT_EQ(work.work_readiness_text(),
              QStringLiteral("2 potential impact(s) need review · Ready work has no owner · "
                             "Ready work has no due date"));
    work.save_work_item();
    EXPECT_EQ(status(), QString::fromUtf8(kReadyWithImpact.data()));
    // The refusal covers the save as a whole: neither the new status nor the newly ticked resource
    // reaches the store.
    EXPECT_EQ(stored_status(), "planned");
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_assets"), 0) << "nothing of it written";

    // The reverse: the stored scope has impact, the one on screen none.
    work.set_work_status_index(1);
    // With this status the same impact does not stop the save. It puts the site's link into the
    // store, which the reverse case needs.
    work.save_work_item();
    ASSERT_EQ(status(), QStringLiteral("Work saved"));
    work.toggle_work_asset_choice(site, false);
    work.toggle_work_asset_choice(lone, true);
    // An owner and a due date are filled in because each one missing would add its own part to the
    // readiness line. With both set and only the unrelated certificate in scope, nothing is left
    // to report.
    work.set_work_owner(QStringLiteral("Ana"));
    work.set_work_due_at(QStringLiteral("2031-01-01"));
    work.set_work_status_index(2);
    EXPECT_EQ(work.work_readiness_text(), QStringLiteral("Scope looks ready for review"));
    work.save_work_item();
    ASSERT_EQ(status(), QStringLiteral("Work saved"));
    EXPECT_EQ(stored_status(), "ready");
}

// A new item has no row to fall back on, so the refused save must leave its id at 0 and add no
// row. The rows are counted by title because the fixture's own item is in the table too.
TEST_F(WorkEditedReview, ANewItemIsHeldToTheSameGate) {
    work.new_work_item();
    work.set_work_title(QStringLiteral("New"));
    work.toggle_work_asset_choice(site, true);
    EXPECT_EQ(work.work_readiness_text(), QStringLiteral("2 potential impact(s) need review"));
    work.set_work_status_index(2);
    work.save_work_item();
    EXPECT_EQ(status(), QString::fromUtf8(kReadyWithImpact.data()));
    EXPECT_EQ(work.work_id(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items WHERE title = 'New'"), 0);
}

// A new form starts at its top, wherever the last item was scrolled to.
TEST_F(WorkEditedReview, ANewFormAndAStoreSwitchStartAtTheTop) {
    work.open_work_item(item);
    work.set_work_editor_scroll_y(420);
    work.new_work_item();
    EXPECT_EQ(work.work_editor_scroll_y(), 0);
    // new_work_item() has just put the position back to 0, so it is moved again; otherwise the
    // check after the switch would pass without anything happening.
    work.set_work_editor_scroll_y(420);
    ASSERT_TRUE(workspace.open_demo(open_memory_store().value()));
    // The store was switched on the workspace itself, not through the shell's workspace
    // controller, so the test tells the work controller about it.
    work.workspace_switched();
    EXPECT_EQ(work.work_editor_scroll_y(), 0);
}

/// The window over a store file that another program writes too.
class WorkFollowsTheStore : public testing::Test {
  protected:
    // Static because it runs while the fixture's members are still being built. VACUUM INTO writes
    // the in-memory database out as a file, without the work items deleted just before. The checks
    // are EXPECT because a function that returns a value cannot use ASSERT.
    static ui::Workspace file_workspace(const TempDir& folder) {
        auto seed = open_memory_store();
        EXPECT_TRUE(seed.has_value());
        EXPECT_TRUE(seed->db().run("DELETE FROM work_items"));
        EXPECT_TRUE(seed->db().run("VACUUM INTO ?", (folder / "norva.db").string()));
        return ui::Workspace(open_store_in(folder.path()).value());
    }

    // The order of these members matters: the workspace opens a file inside the folder, and the
    // shell refers to the window and the workspace. They are destroyed in reverse, so the store
    // goes before its folder.
    TempDir folder;
    ui::Workspace workspace = file_workspace(folder);
    ui::AppWindowState window{nullptr};
    FakePlatform platform;
    ui::Shell shell{window, workspace, platform.services()};
    ui::WorkController& work = shell.work();
};

// The cards and the table show every write the watch hears of, this window's and another
// program's, row by row in place.
TEST_F(WorkFollowsTheStore, TheCardsAndTheTableShowEveryWrite) {
    // The rounds below write 2027-01-01 to 2027-01-04. Seen from this fixed day, the two card
    // rounds are one and two days ahead, which is why "Due soon" is expected whatever the real
    // date.
    work.set_today_source([] { return std::string("2026-12-31"); });
    const auto add = [this](const char* title) {
        EXPECT_TRUE(workspace.store().db().run("INSERT INTO work_items (title, kind, status, "
                                               "priority, due_at) VALUES (?1, 'task', 'inbox', "
                                               "'P2', '2027-06-01')",
                                               std::string(title)));
        return workspace.store().db().last_insert_rowid();
    };
    add("Publish the shop");
    // Only this second item is updated; the first gives the views another row beside it.
    const std::int64_t renew = add("Renew the certificate");
    window.navigate(ui::Page::Work);
    struct Case {
        const char* name;
        bool table_view;
        bool other_program;
    };
    const std::vector<Case> cases = {
        {"cards, this window", false, false},
        {"cards, another program", false, true},
        {"table, this window", true, false},
        {"table, another program", true, true},
    };
    int day = 1;
    for (const Case& c : cases) {
        // Notices still queued from earlier writes are delivered before this round's write, so
        // that the change waited for below is the new one.
        work.set_work_table_view(c.table_view);
        test::deliver_queued_notices();
        // Each round writes a different date, so a row left over from the round before cannot
        // pass. The pattern adds one zero and holds for days 1 to 9.
        const QString due = QStringLiteral("2027-01-0%1").arg(day++);
        const std::string update = "UPDATE work_items SET due_at = '" + due.toStdString() +
                                   "' WHERE id = " + std::to_string(renew);
        if (c.other_program) {
            // A second connection to the same file plays the other program. It closes at the end
            // of this block, before the wait begins.
            auto other = sql::Db::open((folder / "norva.db").string(), sql::kOpenReadWrite).value();
            ASSERT_TRUE(other.exec(update)) << c.name;
        } else {
            ASSERT_TRUE(workspace.store().db().exec(update)) << c.name;
        }
        ui::RowListModel& model = c.table_view ? *work.work_rows() : *work.work_cards();
        // The spy is in place before the wait, so a reset made while the change is taken in is
        // counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        ASSERT_TRUE(test::wait_for_store_change(workspace)) << c.name;
        EXPECT_EQ(reset.count(), 0) << c.name << ": rows change in place";
        if (c.table_view) {
            // The list is held in a local so that the found position and end() belong to the same
            // list.
            const QList<ui::GridRow> rows = work.work_rows_list();
            const auto row = std::ranges::find(rows, renew, &ui::GridRow::id);
            ASSERT_NE(row, rows.end()) << c.name;
            EXPECT_TRUE(row->cells.contains(due))
                << c.name << ": " << row->cells.join(QStringLiteral(" | ")).toStdString();
        } else {
            const QList<ui::WorkCardRow> cards = work.work_cards_list();
            const auto card = std::ranges::find(cards, renew, &ui::WorkCardRow::id);
            ASSERT_NE(card, cards.end()) << c.name;
            EXPECT_EQ(card->due_at, due) << c.name;
            EXPECT_EQ(card->due_label, QStringLiteral("Due soon")) << c.name;
        }
    }
}

} // namespace
} // namespace norva::test
