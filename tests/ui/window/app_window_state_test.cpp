#include "areas/inventory_area_double.hpp"
#include "areas/relationships_area_double.hpp"
#include "areas/servers_area_double.hpp"
#include "areas/sites_area_double.hpp"
#include "support/manual_timers.hpp"
#include "window/app_window_state.hpp"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------- properties

/// What a change case writes to: the window's type, and an area's type for the kinds of
/// value (a length, a whole record) only areas hold now; both are generated alike.
struct Subjects {
    AppWindowState window{nullptr};
    RelationshipsAreaDouble relationships{nullptr};
};

struct ChangeCase {
    std::string name;
    std::function<QObject&(Subjects&)> subject;
    std::function<void(Subjects&)> write_same;
    std::function<void(Subjects&)> write_other;
    const char* signal;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

QObject& the_window(Subjects& s) {
    return s.window;
}
QObject& the_area(Subjects& s) {
    return s.relationships;
}

class PropertyChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(PropertyChange, NotifiesOnlyWhenTheValueChanges) {
    Subjects subjects;
    QSignalSpy spy(&GetParam().subject(subjects), GetParam().signal);
    GetParam().write_same(subjects);
    EXPECT_EQ(spy.count(), 0) << "an equal value must not notify";
    GetParam().write_other(subjects);
    EXPECT_EQ(spy.count(), 1);
    GetParam().write_other(subjects);
    EXPECT_EQ(spy.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyChange,
    testing::Values(
        ChangeCase{"int", the_window, [](auto& s) { s.window.set_edit_cell_column_index(-1); },
                   [](auto& s) { s.window.set_edit_cell_column_index(3); },
                   SIGNAL(edit_cell_column_index_changed())},
        ChangeCase{"text", the_window, [](auto& s) { s.window.set_status_text(QString()); },
                   [](auto& s) { s.window.set_status_text(QStringLiteral("Saved")); },
                   SIGNAL(status_text_changed())},
        ChangeCase{"flag", the_window, [](auto& s) { s.window.set_show_cell_tooltips(true); },
                   [](auto& s) { s.window.set_show_cell_tooltips(false); },
                   SIGNAL(show_cell_tooltips_changed())},
        ChangeCase{"float", the_area,
                   [](auto& s) { s.relationships.set_connections_canvas_height(80); },
                   [](auto& s) { s.relationships.set_connections_canvas_height(900.5); },
                   SIGNAL(connections_canvas_height_changed())},
        ChangeCase{
            "text list", the_window,
            [](auto& s) { s.window.set_status_choice_labels(s.window.status_choice_labels()); },
            [](auto& s) { s.window.set_status_choice_labels({QStringLiteral("Active")}); },
            SIGNAL(status_choice_labels_changed())},
        ChangeCase{"record, one field", the_area,
                   [](auto& s) { s.relationships.set_business_responsibility({}); },
                   [](auto& s) {
                       ResponsibilityRecord record;
                       record.mark_checked = true;
                       s.relationships.set_business_responsibility(record);
                   },
                   SIGNAL(business_responsibility_changed())}),
    [](const testing::TestParamInfo<ChangeCase>& param_info) {
        std::string name = param_info.param.name;
        for (char& c : name)
            if (c == ' ' || c == ',')
                c = '_';
        return name;
    });

TEST(AppWindowProperties, StartsWithTheWindowsStartingValues) {
    const AppWindowState window{nullptr};
    EXPECT_EQ(window.current_page(), 0);
    EXPECT_EQ(window.font_size_step(), 2);
    EXPECT_EQ(window.table_density(), 1);
    EXPECT_TRUE(window.show_cell_tooltips());
    EXPECT_EQ(window.backup_retention(), 7);
    EXPECT_EQ(window.edit_cell_column_index(), -1);
    EXPECT_EQ(window.status_choice_labels(),
              (QStringList{"Active", "Maintenance", "Attention", "Offline", "Planned", "Retired"}));
    const InventoryAreaDouble inventory{nullptr};
    EXPECT_EQ(inventory.service_sort(), -1);
    EXPECT_EQ(inventory.inventory_server_filter_label(), QStringLiteral("All servers"));

    // An area's type starts from its own table the same way.
    const ServersAreaDouble servers{nullptr};
    EXPECT_EQ(servers.server_table_width(), 816);
    EXPECT_EQ(servers.server_column_widths(), (QList<double>{160, 140, 110, 130, 110, 220, 170}));
    EXPECT_EQ(servers.server_environment(), QStringLiteral("Production"));
    EXPECT_EQ(servers.server_rows()->count(), 0);
}

TEST(AppWindowProperties, KeepsRecordIdsBeyondThirtyTwoBits) {
    // Narrowing would let an action reach another record than the one shown.
    constexpr qint64 big = 5'000'000'123;
    AppWindowState window{nullptr};
    ServersAreaDouble servers{nullptr};
    servers.set_editing_server_id(big);
    SiteRow site;
    site.name = QStringLiteral("wiki");
    site.id = big;
    SitesAreaDouble sites{nullptr};
    sites.set_site_rows({site});
    EXPECT_EQ(servers.editing_server_id(), big);
    InventoryAreaDouble inventory{nullptr};
    inventory.set_record_id(big);
    EXPECT_EQ(inventory.record_id(), big);
    EXPECT_EQ(sites.site_rows()->data(sites.site_rows()->index(0), Qt::UserRole + 6).toLongLong(),
              big);

    RelationshipsAreaDouble relationships{nullptr};
    QMetaObject::invokeMethod(&relationships, "open_resource", Q_ARG(QString, "server"),
                              Q_ARG(qint64, big));
    ASSERT_EQ(relationships.calls().size(), 1);
    EXPECT_EQ(relationships.calls().front().toList().at(2).toLongLong(), big);
    // An area's action, as QML calls it.
    QMetaObject::invokeMethod(&servers, "hide_server", Q_ARG(qint64, big));
    ASSERT_EQ(servers.calls().size(), 1);
    EXPECT_EQ(servers.calls().front().toList().at(1).toLongLong(), big);
}

TEST(AppWindowProperties, ReplacingRowsAlwaysNotifies) {
    AppWindowState window{nullptr};
    QSignalSpy spy(&window, &AppWindowProperties::project_rows_changed);
    window.set_project_rows({});
    window.set_project_rows({});
    EXPECT_EQ(spy.count(), 2);
}

// ---------------------------------------------------------------- callbacks

TEST(AppWindowCallbacks, InvokingWithoutAReceiverDoesNothing) {
    AppWindowState window{nullptr};
    window.invoke_navigate(4);
    window.invoke_create_backup();
    EXPECT_EQ(window.current_page(), 0);
    EXPECT_TRUE(window.received_callbacks().isEmpty());
    EXPECT_EQ(window.unreceived_callbacks(), AppWindowCallbacks::callback_names());
}

TEST(AppWindowCallbacks, EveryReceiverGetsTheArguments) {
    AppWindowState window{nullptr};
    std::vector<std::string> calls;
    QObject::connect(&window, &AppWindowCallbacks::copy_text_requested, &window,
                     [&](const QString& text, const QString& label) {
                         calls.push_back(text.toStdString() + " " + label.toStdString());
                     });
    window.invoke_copy_text("10.0.0.1", "IP");
    window.invoke_copy_text("10.0.0.2", "IP");
    EXPECT_EQ(calls, (std::vector<std::string>{"10.0.0.1 IP", "10.0.0.2 IP"}));
    EXPECT_EQ(window.received_callbacks(), QStringList{"copy_text"});
    EXPECT_FALSE(window.unreceived_callbacks().contains(QStringLiteral("copy_text")));
}

TEST(AppWindowCallbacks, ANestedCallOfTheSameCallbackIsServedToo) {
    AppWindowState window{nullptr};
    std::vector<int> pages;
    QObject::connect(&window, &AppWindowCallbacks::navigate_requested, &window, [&](int page) {
        pages.push_back(page);
        if (page < 2)
            window.invoke_navigate(page + 1);
    });
    window.invoke_navigate(0);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
}

TEST(AppWindowCallbacks, QmlReachesTheReceiverThroughTheMetaObject) {
    AppWindowState window{nullptr};
    int seen_column = 0;
    int seen_target = 0;
    QObject::connect(&window, &AppWindowCallbacks::set_import_column_target_requested, &window,
                     [&](int column, int target) {
                         seen_column = column;
                         seen_target = target;
                     });
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "invoke_set_import_column_target", Q_ARG(int, 3),
                                          Q_ARG(int, 42)));
    EXPECT_EQ(seen_column, 3);
    EXPECT_EQ(seen_target, 42);
}

TEST(AppWindowProperties, ResetPutsEveryPropertyBackToItsStartingValue) {
    AppWindowState fresh{nullptr};
    AppWindowState used{nullptr};
    used.set_current_page(4);
    used.set_font_size_step(3);
    used.set_status_text(QStringLiteral("failed"));
    used.set_status_choice_labels({QStringLiteral("Active")});
    used.set_project_rows({ProjectRow{}});
    used.set_edit_cell_column_index(3);
    used.reset_to_starting_values();
    const QMetaObject& type = AppWindowProperties::staticMetaObject;
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i) {
        const QMetaProperty property = type.property(i);
        SCOPED_TRACE(property.name());
        if (property.metaType() == QMetaType::fromType<RowListModel*>())
            EXPECT_EQ(property.read(&used).value<RowListModel*>()->count(), 0);
        else
            EXPECT_EQ(property.read(&used), property.read(&fresh));
    }
}

// ---------------------------------------------------------------- callbacks the window serves

struct ImportCase {
    bool sites;
    QStringList defaults;
};

TEST(WindowCallbacks, OpeningTheImportResetsItForTheKind) {
    const std::vector<ImportCase> cases = {
        {false, {"imported", "", "443", "", "Production", "Active", ""}},
        {true, {"production", "Active", "", "", "Production", "Active", ""}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.sites ? "sites" : "servers");
        AppWindowState window{nullptr};
        window.set_import_status("Imported 3 rows");
        window.set_import_loaded(true);
        window.set_import_default_4("edited");
        window.invoke_open_import_dialog(c.sites);
        EXPECT_EQ(window.import_target_is_sites(), c.sites);
        EXPECT_EQ(window.import_status(), QString());
        EXPECT_FALSE(window.import_loaded());
        EXPECT_TRUE(window.show_import());
        const QStringList defaults = {window.import_default_1(), window.import_default_2(),
                                      window.import_default_3(), window.import_default_4(),
                                      window.import_default_5(), window.import_default_6(),
                                      window.import_default_7()};
        EXPECT_EQ(defaults, c.defaults);
    }
}

class AppearancePopup : public testing::Test {
  protected:
    void SetUp() override {
        QObject::connect(&window, &AppWindowCallbacks::save_preferences_requested, &window,
                         [this](int theme, int, int, bool, bool, bool, int, int) {
                             saved_theme = theme;
                             window.set_status_text(fail_save ? "database operation failed"
                                                              : "Preferences saved");
                             window.set_status_is_error(fail_save);
                         });
    }
    AppWindowState window{nullptr};
    bool fail_save = false;
    int saved_theme = -1;
};

TEST_F(AppearancePopup, CancelRestoresWhatWasInForceAtOpening) {
    window.set_theme_index(1);
    window.set_appearance_preview_pending(true); // changed on the Settings page, unsaved
    window.invoke_open_appearance();
    EXPECT_TRUE(window.appearance_open());
    window.set_theme_index(4);
    window.set_font_size_step(3);
    window.set_table_density(0);
    window.invoke_cancel_appearance();
    EXPECT_FALSE(window.appearance_open());
    EXPECT_EQ(window.theme_index(), 1);
    EXPECT_EQ(window.font_size_step(), 2);
    EXPECT_EQ(window.table_density(), 1);
    EXPECT_TRUE(window.appearance_preview_pending());
    EXPECT_EQ(saved_theme, -1) << "cancel saves nothing";
}

TEST_F(AppearancePopup, ApplySavesAndCopiesTheOutcome) {
    window.invoke_open_appearance();
    window.set_theme_index(4);
    window.set_appearance_preview_pending(true);
    window.invoke_apply_appearance();
    EXPECT_EQ(saved_theme, 4);
    EXPECT_EQ(window.appearance_status(), QStringLiteral("Preferences saved"));
    EXPECT_FALSE(window.appearance_status_is_error());
    EXPECT_FALSE(window.appearance_preview_pending());
    EXPECT_TRUE(window.appearance_open()) << "the Apply button closes the popup, not the save";
}

TEST_F(AppearancePopup, AFailedApplyKeepsThePreviewPending) {
    fail_save = true;
    window.invoke_open_appearance();
    window.set_appearance_preview_pending(true);
    window.invoke_apply_appearance();
    EXPECT_TRUE(window.appearance_status_is_error());
    EXPECT_EQ(window.appearance_status(), QStringLiteral("database operation failed"));
    EXPECT_TRUE(window.appearance_preview_pending());
}

} // namespace
} // namespace norva::ui
