#include "ui/app/shell.hpp"

#include "support/fake_platform.hpp"
#include "support/outside_write.hpp"
#include "support/store_notices.hpp"
#include "support/temp_dir.hpp"
#include "ui/common/page.hpp"
#include "ui/common/workspace.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

/// Who writes: the window's own connection (another page, an import, the demo) or another
/// program through a connection of its own.
enum class Writer { ThisWindow, AnotherConnection };

/// A list of a page, what a write adds to it and how to see it there.
struct FollowedList {
    const char* list;
    int page; ///< the page shown while the write is made
    std::string sql;
    std::function<bool(Shell&, AppWindowState&)> shows;
};

/// The shell over a store on disk, its timers moved by hand (the watch of the store needs none
/// of them), so that another connection can write to the same file.
struct ShellOverAFile {
    test::TempDir dir;
    Workspace workspace{open_store_in(dir.path()).value()};
    AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell{window, workspace, platform.services()};

    void write(Writer writer, const std::string& sql) {
        if (writer == Writer::ThisWindow) {
            const Status ran = workspace.store().db().exec(sql);
            ASSERT_TRUE(ran.has_value()) << error_structured(ran.error());
            return;
        }
        ASSERT_EQ(test::write_from_outside(*workspace.store().database_path(), sql), 0) << sql;
    }
};

bool site_listed(Shell& shell, const QString& name) {
    for (const SiteRow& row : shell.sites().site_rows_list())
        if (row.name == name)
            return true;
    return false;
}

const std::vector<FollowedList>& followed_lists() {
    static const std::vector<FollowedList> lists = {
        {"Sites", Page::Sites,
         "INSERT INTO sites (name, url, environment, status) "
         "VALUES ('Status board', 'https://status.example', 'Production', 'Active')",
         [](Shell& shell, AppWindowState&) {
             return site_listed(shell, QStringLiteral("Status board"));
         }},
        // What an import's own connection does when a file brings columns the store lacks.
        {"the Server fields hint", Page::Settings,
         "INSERT INTO server_custom_columns (name) VALUES ('Rack')",
         [](Shell& shell, AppWindowState&) {
             return shell.settings().custom_field_labels().contains(QStringLiteral("Rack"));
         }},
        {"the environment choices", Page::Settings,
         "INSERT INTO resource_options (kind, label) VALUES ('environment', 'Lab')",
         [](Shell&, AppWindowState& window) {
             return window.environment_choice_labels().contains(QStringLiteral("Lab"));
         }},
        {"the priority values", Page::Settings,
         "INSERT INTO priority_options (label, position) VALUES ('P9', 9)",
         [](Shell& shell, AppWindowState&) {
             for (const ChoiceRow& row : shell.settings().priority_options_list())
                 if (row.key == QStringLiteral("P9"))
                     return true;
             return false;
         }},
    };
    return lists;
}

// Every list a write reaches shows it once the watch has word of the write, whoever wrote it:
// the page's own actions are not the only writers of the store.
TEST(FollowingEveryWriter, EachListShowsAWriteTheWatchHearsOf) {
    for (const FollowedList& followed : followed_lists()) {
        for (const Writer writer : {Writer::ThisWindow, Writer::AnotherConnection}) {
            SCOPED_TRACE(std::string(followed.list) + (writer == Writer::ThisWindow
                                                           ? ", written by this window"
                                                           : ", written by another connection"));
            ShellOverAFile over;
            ASSERT_TRUE(over.shell.load().has_value());
            over.window.navigate(followed.page);
            ASSERT_FALSE(followed.shows(over.shell, over.window));
            over.write(writer, followed.sql);
            EXPECT_TRUE(test::wait_for_store_change(over.workspace));
            EXPECT_TRUE(followed.shows(over.shell, over.window));
        }
    }
}

// A site written elsewhere joins the rows in place: the rows that stay keep their delegates
// (and the focus one of them has), and the list is never reset.
TEST(FollowingEveryWriter, ASiteAddedElsewhereJoinsTheRowsInPlace) {
    ShellOverAFile over;
    over.write(Writer::ThisWindow, "INSERT INTO sites (name, url, position) "
                                   "VALUES ('Docs', 'https://docs.example', 0)");
    ASSERT_TRUE(over.shell.load().has_value());
    over.window.navigate(Page::Sites);
    ASSERT_EQ(over.shell.sites().site_rows_list().size(), 1);
    RowListModel& rows = *over.shell.sites().site_rows();
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);

    over.write(Writer::AnotherConnection, "INSERT INTO sites (name, url, position) "
                                          "VALUES ('Alerts', 'https://alerts.example', 1)");
    ASSERT_TRUE(test::wait_for_store_change(over.workspace));

    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(over.shell.sites().listed_site_count(), 2);
}

// Off the page, the Sites list waits for the page to be entered, and entering it shows what
// another program wrote meanwhile.
TEST(FollowingEveryWriter, EnteringSitesShowsWhatWasWrittenWhileItWasAway) {
    ShellOverAFile over;
    ASSERT_TRUE(over.shell.load().has_value());
    over.window.navigate(Page::Servers);
    over.write(Writer::AnotherConnection, "INSERT INTO sites (name, url) "
                                          "VALUES ('Away', 'https://away.example')");
    ASSERT_TRUE(test::wait_for_store_change(over.workspace));
    over.window.navigate(Page::Sites);
    EXPECT_TRUE(site_listed(over.shell, QStringLiteral("Away")));
}

// A write elsewhere reloads the choices but leaves a draft alone: the environment a user
// picked for a new site is not put back to the default under them.
TEST(FollowingEveryWriter, AWriteElsewhereKeepsTheChoicesOfANewSitesDraft) {
    ShellOverAFile over;
    ASSERT_TRUE(over.shell.load().has_value());
    over.window.navigate(Page::Sites);
    over.shell.sites().new_site();
    over.shell.sites().set_site_environment(QStringLiteral("Staging"));
    over.write(Writer::AnotherConnection,
               "INSERT INTO resource_options (kind, label) VALUES ('environment', 'Lab')");
    ASSERT_TRUE(test::wait_for_store_change(over.workspace));
    ASSERT_TRUE(over.window.environment_choice_labels().contains(QStringLiteral("Lab")));
    EXPECT_EQ(over.shell.sites().site_environment(), QStringLiteral("Staging"));
}

} // namespace
} // namespace norva::ui
