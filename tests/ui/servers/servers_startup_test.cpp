/*
 * Runs the whole application on a temporary data directory and looks at the Servers page just
 * before the window appears. The constructor saves a custom column, three servers and the column
 * widths; run() then starts the application and works through its hooks: one watches the first
 * rows arrive, one copies the page, and one closes the window after the first frame so that the
 * run ends. Settings have to be saved before run() for the startup to find them.
 */
#include "ui/app/startup.hpp"

#include "db/settings.hpp"
#include "db/store.hpp"
#include "servers/servers.hpp"
#include "support/environment_guard.hpp"
#include "support/temp_dir.hpp"
#include "ui/areas/servers_area.hpp"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

namespace fs = std::filesystem;

/// The Servers page as the window held it just before it was shown.
struct ShownPage {
    QStringList names;
    QStringList custom_columns;
    QList<double> widths;
    // These starting values are the opposite of what the tests expect, so a field left unfilled
    // fails them.
    bool show_guide = true;
    bool navigation_served = false;
};

class ServersStartup : public testing::Test {
  protected:
    ServersStartup() {
        Store store = open_store_in(data()).value();
        EXPECT_TRUE(save_custom_column(store, std::nullopt, "Region", "text", "").has_value());
        for (const char* name : {"web-b", "a-much-longer-server-name", "db-c"}) {
            ServerInput server{name, {"core"}, "10.0.0.1", "22", "Production", "Active", ""};
            EXPECT_TRUE(save_server(store, std::nullopt, server, std::nullopt).has_value());
        }
        EXPECT_TRUE(save_column_widths(store, saved).has_value());
    }

    fs::path data() const { return temp / "data"; }

    // Loads the settings first and changes one of them, so the others are saved as they were.
    void set_fit_on_open(bool fit) {
        Store store = open_store_in(data()).value();
        Preferences preferences = load_settings(store);
        preferences.fit_columns_on_open = fit;
        ASSERT_TRUE(save_settings(store, preferences).has_value());
    }

    std::optional<ShownPage> run() {
        // Set before the application starts, so that it opens the store the constructor filled.
        test::EnvironmentGuard data_dir("NORVA_DATA_DIR",
                                        QByteArray::fromStdString(data().string()));
        std::optional<ShownPage> shown;
        StartupOptions options;
        options.errors = &errors;
        options.window_built = [this](ui::AppWindowState& window, QQuickWindow&) {
            // What was installed when the rows first arrived. The Servers area is the instance
            // QML is handed as `Servers`.
            const ui::RowListModel* rows = ui::ServersArea::create(nullptr, nullptr)->server_rows();
            // Connected before the page is filled. The first insertion alone is kept, since later
            // ones find a value there. The optional stays empty if no row arrives, which a test
            // can tell from false.
            QObject::connect(rows, &QAbstractItemModel::rowsInserted, &window,
                             [this, &window, rows] {
                                 if (rows->count() > 0 && !rows_filled_with)
                                     rows_filled_with = window.has_navigator();
                             });
        };
        options.before_show = [&](ui::AppWindowState& window, QQuickWindow&) {
            const ui::ServersArea& servers_area = *ui::ServersArea::create(nullptr, nullptr);
            ShownPage page;
            for (const ui::ServerRow& row : servers_area.server_rows_list())
                page.names.append(row.name);
            page.custom_columns = servers_area.custom_column_names();
            page.widths = servers_area.server_column_widths();
            page.show_guide = window.show_guide();
            page.navigation_served = window.has_navigator();
            shown = page;
        };
        options.after_first_frame = [](ui::AppWindowState&, QQuickWindow& native) {
            native.close();
        };
        EXPECT_EQ(run_application(options), 0) << errors.str();
        return shown;
    }

    test::TempDir temp;
    std::ostringstream errors;
    std::vector<float> saved = {200, 150, 100, 120, 110, 300, 180, 250};
    std::optional<bool> rows_filled_with;
};

TEST_F(ServersStartup, ThePageIsFilledWithEveryControllerConnected) {
    const std::optional<ShownPage> page = run();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->names, (QStringList{"a-much-longer-server-name", "db-c", "web-b"}));
    EXPECT_EQ(page->custom_columns, QStringList{"Region"});
    EXPECT_FALSE(page->show_guide);
    // The page's own actions are the Servers area's, which QML calls directly; the window's
    // navigation is served before the rows arrive.
    EXPECT_EQ(rows_filled_with, std::optional<bool>(true));
    EXPECT_TRUE(page->navigation_served);
}

TEST_F(ServersStartup, TheSavedWidthsAreCompletedForTheGridAndNotFittedByDefault) {
    const std::optional<ShownPage> page = run();
    ASSERT_TRUE(page.has_value());
    // Of the eight saved widths just the third changes, from 100 to 0.
    EXPECT_EQ(page->widths, (QList<double>{200, 150, 0, 120, 110, 300, 180, 250}));
}

TEST_F(ServersStartup, FittingOnOpenShowsFittedWidthsAndKeepsTheSavedOnes) {
    set_fit_on_open(true);
    const std::optional<ShownPage> page = run();
    ASSERT_TRUE(page.has_value());
    ASSERT_EQ(page->widths.size(), 8);
    // The longest name has 25 characters: 25 * 7.2 + 28 = 208, more than the saved 200. Region has
    // no values, and its width ends at 96 instead of the saved 250.
    EXPECT_FLOAT_EQ(page->widths[0], 25 * 7.2 + 28);
    EXPECT_EQ(page->widths[2], 0);
    EXPECT_EQ(page->widths[7], 96);
    Store store = open_store_in(data()).value();
    // Fitting changed the page and not the store, so the saved widths are still there once the
    // preference is turned off.
    EXPECT_EQ(load_column_widths(store), saved);
}

} // namespace
} // namespace norva::ui
