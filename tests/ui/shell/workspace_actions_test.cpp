/*
 * Drives the window's navigation, demo and backup callbacks over a store on disk in a temporary
 * folder. The fixture installs the actions, puts recorders in place of the page handlers they run,
 * and each test invokes a callback and then reads the window's properties, the recorded calls and
 * the store behind the state. Opening the demo sets the user's store aside and puts a seeded one
 * in its place, and exiting brings it back, so the tests look at the store through the state each
 * time.
 */
#include "shell/workspace_actions.hpp"

#include "storage/backups.hpp"
#include "storage/servers.hpp"
#include "storage/settings.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace norva::shell {
namespace {

namespace fs = std::filesystem;

class WorkspaceActions : public testing::Test {
  protected:
    WorkspaceActions() : state(make_app_state(open_user_store())) {
        install_navigate(window);
        install_open_demo(window, state, [this](Store& demo) { return seed(demo); });
        install_reset_demo(window, state, [this](Store& demo) { return seed(demo); });
        install_exit_demo(window, state);
        install_create_backup(window, state);
        // Stand-ins for the page handlers that navigation and the demo switches run.
        window.on_fit_server_columns([this] { calls.push_back("fit servers"); });
        window.on_fit_site_columns([this] { calls.push_back("fit sites"); });
        window.on_inventory_panel_reset(
            [this](int kind) { calls.push_back("inventory reset " + std::to_string(kind)); });
        window.on_connections_refresh([this] { calls.push_back("connections"); });
        window.on_inventory_refresh([this] { calls.push_back("inventory"); });
    }

    // Names in the Servers grid as the window holds them. Compared with server_names(), which
    // reads the store, they show whether a workspace switch also refilled the page.
    QStringList grid_names() const {
        QStringList names;
        for (const ui::ServerRow& row : window.server_rows_list())
            names.append(row.name);
        return names;
    }

    // Creates the user's store on disk with one server, user-db, the mark by which the tests tell
    // this workspace from the demo with its demo-web. Runs while the fixture is still being built,
    // so it may use temp but no member declared after it.
    Store open_user_store() {
        Result<Store> store = open_store_in(temp / "data");
        EXPECT_TRUE(store.has_value());
        ServerInput server;
        server.name = "user-db";
        server.ip_address = "10.0.0.9";
        server.ports = "22";
        server.environment = "Production";
        server.status = "Active";
        server.tags = {"core"};
        auto saved = save_server(*store, std::nullopt, server, std::nullopt);
        EXPECT_TRUE(saved.has_value()) << error_structured(saved.error());
        return std::move(*store);
    }

    // The seeding step given to both open and reset. The count goes up before the failure check,
    // so seeds counts attempts, and a failing seed returns before it writes a server.
    Status seed(Store& demo) {
        ++seeds;
        if (fail_seed)
            return fail(invalid("seeding failed"));
        ServerInput server;
        server.name = "demo-web";
        server.ip_address = "192.0.2.10";
        server.ports = "443";
        server.environment = "Production";
        server.status = "Active";
        server.tags = {"core"};
        NORVA_CHECK(save_server(demo, std::nullopt, server, std::nullopt));
        return {};
    }

    // Reads whichever store the state holds at the moment, so the same call lists the user's
    // servers or the demo's.
    std::vector<std::string> server_names() {
        auto store = state.store->borrow();
        std::vector<std::string> names;
        const std::vector<ServerRecord> servers = list_servers(*store, false).value();
        for (const ServerRecord& server : servers)
            names.push_back(server.name);
        return names;
    }

    // Declaration order matters here: state is built from a store inside temp, so temp must come
    // first. Destruction runs the other way, so the window and its callbacks go before the state
    // they work on, and the folder goes last.
    test::TempDir temp;
    AppState state;
    ui::AppWindowState window{nullptr};
    std::vector<std::string> calls;
    int seeds = 0;
    bool fail_seed = false;
};

// One navigation: the page asked for, the fit settings of the two grid pages, and the handlers
// that must run, in order.
struct NavigationCase {
    const char* name;
    int page;
    bool fit_servers;
    bool fit_sites;
    std::vector<std::string> calls;
};

// Found by GoogleTest through argument-dependent lookup, so a failure prints the case's name
// instead of the struct's bytes.
void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

class Navigate : public WorkspaceActions, public testing::WithParamInterface<NavigationCase> {};

TEST_P(Navigate, SwitchesThePageAndRunsItsEntryAction) {
    const NavigationCase& c = GetParam();
    window.set_fit_columns_on_open(c.fit_servers);
    window.set_site_fit_columns_on_open(c.fit_sites);
    // Whatever navigation may clear starts with a value, since a check for an empty text would
    // otherwise pass with nothing done.
    window.set_inventory_search("db");
    window.set_inventory_server_filter(12);
    window.set_account_secret("hunter2");
    window.set_credentials_unlocked(true);
    window.set_status_text("Could not save");
    window.set_status_is_error(true);

    window.invoke_navigate(c.page);

    EXPECT_EQ(window.current_page(), c.page);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(window.account_secret(), QString());
    EXPECT_FALSE(window.credentials_unlocked());
    EXPECT_EQ(window.status_text(), QString());
    EXPECT_TRUE(window.status_is_error()) << "only the text is cleared";
    // Pages 4 and 5 reset the inventory panel with kind 0 and 1. Opening page 5 thus turns the
    // filter from 12 to 0 and empties the search, while page 2 keeps both "db" and 12.
    const bool inventory = c.page == 4 || c.page == 5;
    EXPECT_EQ(window.inventory_search(), inventory ? QString() : QStringLiteral("db"));
    EXPECT_EQ(window.inventory_server_filter(), inventory ? 0 : 12);
}

// The "as saved" cases switch on the other page's fit flag, so an action that reads the wrong flag
// fails. Page 3 runs no handler, yet it still becomes the current page and clears the status text
// and the secret.
INSTANTIATE_TEST_SUITE_P(
    Pages, Navigate,
    testing::Values(NavigationCase{"servers_fit", 0, true, false, {"fit servers"}},
                    NavigationCase{"servers_as_saved", 0, false, true, {}},
                    NavigationCase{"sites_fit", 1, false, true, {"fit sites"}},
                    NavigationCase{"sites_as_saved", 1, true, false, {}},
                    NavigationCase{"settings", 2, true, true, {}},
                    NavigationCase{"services", 4, false, false, {"inventory reset 0"}},
                    NavigationCase{"domains", 5, false, false, {"inventory reset 1"}},
                    NavigationCase{"businesses", 6, false, false, {"connections"}},
                    NavigationCase{"connections", 7, false, false, {"connections"}},
                    NavigationCase{"no_page", 3, true, true, {}}),
    [](const testing::TestParamInfo<NavigationCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(WorkspaceActions, DemoWorksOnItsOwnStoreAndExitBringsTheUserBack) {
    {
        // The block ends this borrow before the demo callbacks exchange the store.
        auto store = state.store->borrow();
        Preferences preferences = load_settings(*store);
        preferences.theme_index = 3;
        ASSERT_TRUE(save_settings(*store, preferences).has_value());
    }
    // Values other than 0, so that the reset on opening and the return to page 2 on exit can be
    // seen.
    window.set_business_id(5);
    window.set_current_page(2);

    window.invoke_open_demo();
    EXPECT_TRUE(window.demo_active());
    EXPECT_EQ(window.current_page(), 0);
    EXPECT_EQ(window.business_id(), 0) << "the Connections state starts afresh";
    EXPECT_EQ(window.status_text(),
              QStringLiteral("Demo workspace opened — real data is untouched"));
    EXPECT_EQ(server_names(), std::vector<std::string>{"demo-web"});
    EXPECT_EQ(grid_names(), QStringList{"demo-web"}) << "the Servers page shows the demo";
    EXPECT_TRUE(state.set_aside_store->borrow()->has_value());
    EXPECT_EQ(calls, std::vector<std::string>{"connections"});

    // Moves the theme away from the saved 3; finding 3 after the exit then shows that the settings
    // were read again from the user's store.
    window.set_theme_index(0);
    window.invoke_exit_demo();
    EXPECT_FALSE(window.demo_active());
    EXPECT_EQ(window.current_page(), 2);
    EXPECT_EQ(window.status_text(), QStringLiteral("Returned to your workspace"));
    EXPECT_EQ(window.theme_index(), 3) << "the user's preferences are loaded again";
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
    EXPECT_EQ(grid_names(), QStringList{"user-db"}) << "and the user's servers again after it";
    EXPECT_FALSE(state.set_aside_store->borrow()->has_value());
}

TEST_F(WorkspaceActions, OpeningTheDemoTwiceDoesNothingTheSecondTime) {
    window.invoke_open_demo();
    window.set_status_text("");
    window.invoke_open_demo();
    EXPECT_EQ(seeds, 1);
    EXPECT_EQ(window.status_text(), QString());
    // Had the second opening gone through, it would have set the demo's store aside in place of
    // the user's, and this exit could not bring user-db back.
    window.invoke_exit_demo();
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
}

TEST_F(WorkspaceActions, AFailedSeedLeavesTheUserWorkspaceOpen) {
    fail_seed = true;
    window.invoke_open_demo();
    EXPECT_FALSE(window.demo_active());
    EXPECT_TRUE(window.status_is_error());
    // The seed supplies only "seeding failed"; the words before it are added on the way to the
    // status line.
    EXPECT_EQ(window.status_text(), QStringLiteral("Import data is invalid: seeding failed"));
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
}

TEST_F(WorkspaceActions, ResetAndExitOutsideTheDemoDoNothing) {
    window.set_status_text("kept");
    window.invoke_reset_demo();
    window.invoke_exit_demo();
    EXPECT_EQ(seeds, 0);
    EXPECT_EQ(window.status_text(), QStringLiteral("kept"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(WorkspaceActions, ResetRefillsTheDemo) {
    window.invoke_open_demo();
    calls.clear();
    window.invoke_reset_demo();
    EXPECT_EQ(seeds, 2);
    EXPECT_TRUE(window.demo_active());
    EXPECT_EQ(window.status_text(), QStringLiteral("Demo reset"));
    // Opening runs the connections refresh alone, while a reset also runs the inventory refresh
    // after it. The list was cleared above so that it holds only the reset's calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"connections", "inventory"}));
}

TEST_F(WorkspaceActions, BackupKeepsTheClampedNumberOfCopies) {
    const fs::path folder = backups_folder(temp / "data" / "norva.db");
    struct Case {
        int retention;
        std::size_t kept;
    };
    // The setting is clamped to the range 1 to 30: 0 still keeps one copy, 45 keeps 30, and 3 is
    // used as it is.
    for (const Case c : {Case{0, 1}, Case{45, 30}, Case{3, 3}}) {
        SCOPED_TRACE(c.retention);
        fs::create_directories(folder);
        // With 35 files already there, more than the highest number kept, every round has
        // something to delete.
        for (int n = 1; n <= 35; ++n)
            test::write_file(folder / ("norva-backup-" + std::to_string(n) + ".db"), "old");
        window.set_backup_retention(c.retention);
        window.invoke_create_backup();
        ASSERT_FALSE(window.status_is_error()) << window.status_text().toStdString();
        EXPECT_TRUE(window.status_text().startsWith(QStringLiteral("Backup created: ")));
        std::size_t kept = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            kept += is_backup_file_name(entry.path().filename().string()) ? 1 : 0;
        EXPECT_EQ(kept, c.kept);
        // Removes the copies this round kept, so they don't mix with the files of the next one.
        fs::remove_all(folder);
    }
}

TEST_F(WorkspaceActions, TheDemoMakesNoBackups) {
    window.invoke_open_demo();
    window.invoke_create_backup();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(window.status_text(),
              QStringLiteral("Import data is invalid: Demo workspaces do not create disk backups"));
}

} // namespace
} // namespace norva::shell
