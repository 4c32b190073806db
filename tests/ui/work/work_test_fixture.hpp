/*
 * Provides the fixture that the work tests build on: a shell with its real controllers, an
 * in-memory store and helpers that write rows with SQL. The helpers go straight to the database,
 * so a test calls refresh() before it expects the controller to show what they added. Failed
 * statements are reported with their SQL, and the small readers turn cards and steps into string
 * lists that compare in one line.
 */
#pragma once

#include "db/store.hpp"
#include "support/fake_platform.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/workspace.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/work/work_controller.hpp"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace norva::test {

/// The real controllers of a window over an in-memory store without its seeded projects and
/// work, with rows written straight into the store and a fixed "today".
class WorkShell : public testing::Test {
  protected:
    // The members declared at the end of the class are already built when this body runs, so it
    // can use the store and the controller.
    WorkShell() {
        run_sql("DELETE FROM work_items; DELETE FROM projects;");
        // The function reads `today` at each call, so a test can move the day by assigning the
        // member.
        work.set_today_source([this] { return today; });
        // The card view, where the cards' actions are: both views follow every change.
        work.set_work_table_view(false);
        work.blank_editor();
    }

    void run_sql(const std::string& sql) {
        const Status ran = workspace.store().db().exec(sql);
        ASSERT_TRUE(ran.has_value()) << sql << ": " << error_structured(ran.error());
    }

    // A failed insert marks the test as failed but lets it go on; the id returned is then left
    // from an earlier insert on this connection.
    template <typename... Args> std::int64_t insert(std::string_view sql, const Args&... args) {
        const Status ran = workspace.store().db().run(sql, args...);
        EXPECT_TRUE(ran.has_value()) << sql << ": " << error_structured(ran.error());
        return workspace.store().db().last_insert_rowid();
    }

    // A query that fails gives -1, which no real count can equal.
    template <typename... Args> std::int64_t count(std::string_view sql, const Args&... args) {
        auto value = workspace.store().db().query_int(sql, args...);
        EXPECT_TRUE(value.has_value()) << sql;
        return value.value_or(-1);
    }

    std::int64_t add_item(std::string_view title, std::string_view status = "inbox",
                          std::string_view due = "") {
        return insert("INSERT INTO work_items (title, kind, status, priority, due_at) "
                      "VALUES (?1, 'task', ?2, 'P2', ?3)",
                      title, status, due);
    }

    std::int64_t add_step(std::int64_t item, std::string_view title, bool done = false,
                          int position = 0) {
        return insert("INSERT INTO checklist_items (work_item_id, title, completed, position) "
                      "VALUES (?1, ?2, ?3, ?4)",
                      item, title, done ? 1 : 0, position);
    }

    std::int64_t add_project(std::string_view name) {
        return insert("INSERT INTO projects (name) VALUES (?1)", name);
    }

    std::int64_t add_asset(std::int64_t project, std::string_view kind, std::string_view name) {
        return insert("INSERT INTO assets (project_id, kind, name) VALUES (?1, ?2, ?3)", project,
                      kind, name);
    }

    // The direction matters: the source is the one that depends on the target.
    void relate(std::int64_t source, std::int64_t target) {
        insert("INSERT INTO relationships (source_asset_id, target_asset_id, kind) "
               "VALUES (?1, ?2, 'depends_on')",
               source, target);
    }

    void scope(std::int64_t item, std::int64_t asset, std::string_view origin = "direct") {
        insert("INSERT INTO work_item_assets (work_item_id, asset_id, origin) VALUES (?1, ?2, ?3)",
               item, asset, origin);
    }

    /// Every later statement of this kind on `table` is refused by the database.
    void refuse(std::string_view when, std::string_view table) {
        // `when` is the statement kind, such as INSERT. The trigger is temporary, so it belongs to
        // this connection and ends with it. Its name is made of both arguments, so the same pair
        // can be refused only once per connection.
        run_sql("CREATE TEMP TRIGGER refuse_" + std::string(when) + "_" + std::string(table) +
                " BEFORE " + std::string(when) + " ON " + std::string(table) +
                " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }

    void refresh() {
        const Status refreshed = work.refresh();
        ASSERT_TRUE(refreshed.has_value()) << error_structured(refreshed.error());
    }

    QStringList card_titles() const {
        QStringList titles;
        for (const ui::WorkCardRow& card : work.work_cards_list())
            titles.append(card.title);
        return titles;
    }

    QStringList checklist_titles() const {
        QStringList titles;
        // The mark puts title and completion into one string, so a single comparison checks both.
        for (const ui::ChecklistRow& row : work.checklist_items_list())
            titles.append(row.completed ? QStringLiteral("[x] ") + row.title : row.title);
        return titles;
    }

    QString status() const { return window.status_text(); }

    std::string today = "2026-12-31";
    // The shell refers to the workspace and window, and `work` refers into the shell, so they are
    // declared in that order.
    ui::Workspace workspace{open_memory_store().value()};
    ui::AppWindowState window{nullptr};
    FakePlatform platform;
    ui::Shell shell{window, workspace, platform.services()};
    ui::WorkController& work = shell.work();
};

} // namespace norva::test
