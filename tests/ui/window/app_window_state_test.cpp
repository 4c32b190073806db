/*
 * Checks the window's state object and the area types, both through their C++ setters and through
 * the by-name calls QML makes. A table of change cases writes an equal value, then a different
 * one, and counts the change signals. Other tests read starting values, send a 64-bit id through
 * the types, and compare a reset window with an unused one. Navigation is followed from the window
 * to a noting navigator, which may call back into the window before it returns.
 */
#include "ui/areas/inventory_area_double.hpp"
#include "ui/areas/relationships_area_double.hpp"
#include "ui/areas/servers_area_double.hpp"
#include "ui/areas/sites_area_double.hpp"
#include "ui/window/app_window_state.hpp"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

// ---------------------------------------------------------------- properties

/// What a change case writes to: the window's type, and an area's type for the kinds of
/// value (a length, a whole record) only areas hold now; both are generated alike.
struct Subjects {
    AppWindowState window{nullptr};
    RelationshipsAreaDouble relationships{nullptr};
};

// One kind of property value. `write_same` must write the value the property starts with, since it
// runs on new subjects and silence is expected; `write_other` must write a different one. The
// signal is kept in its SIGNAL() string form so that signals of two classes fit one field.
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

// The counts run 0, 1, 1: the second `write_other` repeats the value just written, so a setter
// that compared with the starting value, or did not compare at all, would raise the last count to
// 2.
TEST_P(PropertyChange, NotifiesOnlyWhenTheValueChanges) {
    Subjects subjects;
    // A string that matches no signal leaves the spy invalid and its count at 0, so a misspelt
    // case fails after the first `write_other`.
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
                       // Just one field departs from the default record, so an equality that left
                       // it out would miss the change.
                       ResponsibilityRecord record;
                       record.mark_checked = true;
                       s.relationships.set_business_responsibility(record);
                   },
                   SIGNAL(business_responsibility_changed())}),
    [](const testing::TestParamInfo<ChangeCase>& param_info) {
        // googletest takes only letters, digits and underscores in a case name: "record, one
        // field" becomes "record__one_field", one underscore for the comma and one for the space.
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

// The id is above 2^32 (4,294,967,296). Cut to 32 bits it would come out as 705,032,827, a
// believable id of another record, so it is followed through properties, a list row and the
// arguments of by-name calls.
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
    // The role is written as a number, not looked up by name, so it must change along with the
    // place of `id` among the row's roles.
    EXPECT_EQ(sites.site_rows()->data(sites.site_rows()->index(0), Qt::UserRole + 6).toLongLong(),
              big);

    RelationshipsAreaDouble relationships{nullptr};
    QMetaObject::invokeMethod(&relationships, "open_resource", Q_ARG(QString, "server"),
                              Q_ARG(qint64, big));
    // A by-name call that finds no fitting method records nothing, and the ASSERT then stops
    // before `front()` reads an empty list. Recorded arguments start at index 1: the id is the
    // second argument here, so index 2, and the only one of `hide_server` below, so index 1.
    ASSERT_EQ(relationships.calls().size(), 1);
    EXPECT_EQ(relationships.calls().front().toList().at(2).toLongLong(), big);
    // An area's action, as QML calls it.
    QMetaObject::invokeMethod(&servers, "hide_server", Q_ARG(qint64, big));
    ASSERT_EQ(servers.calls().size(), 1);
    EXPECT_EQ(servers.calls().front().toList().at(1).toLongLong(), big);
}

// ---------------------------------------------------------------- actions

/// A navigator that notes the pages asked for and, like the shell's, may ask for another.
struct NotingNavigator : PageNavigator {
    std::vector<int> pages;
    std::function<void(int)> then;
    void navigate(int page) override {
        // The page is noted before `then` runs, so pages asked for from inside it come after this
        // one in the list.
        pages.push_back(page);
        if (then)
            then(page);
    }
};

TEST(AppWindowActions, NavigateGoesToTheNavigatorOnly) {
    AppWindowState window{nullptr};
    window.navigate(4);
    EXPECT_EQ(window.current_page(), 0) << "no navigator: nothing changes";

    NotingNavigator navigator;
    window.set_navigator(&navigator);
    // As QML calls it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "navigate", Q_ARG(int, 7)));
    window.navigate(-1);
    EXPECT_EQ(navigator.pages, (std::vector<int>{7, -1}));
    EXPECT_EQ(window.current_page(), 0) << "the page is the navigator's to set";

    window.set_navigator(nullptr);
    window.navigate(5);
    EXPECT_EQ(navigator.pages.size(), 2U);
}

// Page 0 asks for 1 and 1 asks for 2, each from inside the call before; 2 ends the chain, as 2 < 2
// is false. A window that ignored requests while serving one would leave just {0}.
TEST(AppWindowActions, ANestedNavigationIsServedToo) {
    AppWindowState window{nullptr};
    NotingNavigator navigator;
    navigator.then = [&](int page) {
        if (page < 2)
            window.navigate(page + 1);
    };
    window.set_navigator(&navigator);
    window.navigate(0);
    EXPECT_EQ(navigator.pages, (std::vector<int>{0, 1, 2}));
}

TEST(AppWindowActions, FocusNavigationAsksTheView) {
    AppWindowState window{nullptr};
    QSignalSpy asked(&window, &AppArea::navigation_focus_requested);
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "focus_navigation"));
    EXPECT_EQ(asked.count(), 1);
}

TEST(AppWindowProperties, ResetPutsEveryPropertyBackToItsStartingValue) {
    AppWindowState fresh{nullptr};
    AppWindowState used{nullptr};
    used.set_current_page(4);
    used.set_font_size_step(3);
    used.set_status_text(QStringLiteral("failed"));
    used.set_status_choice_labels({QStringLiteral("Active")});
    used.set_edit_cell_column_index(3);
    used.reset_to_starting_values();
    const QMetaObject& type = AppArea::staticMetaObject;
    // Starting at `propertyOffset()` leaves out what AppArea inherits, such as `objectName`. The
    // walk goes by the meta-object, so a property added later is compared without a change here.
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i) {
        const QMetaProperty property = type.property(i);
        SCOPED_TRACE(property.name());
        // A model property holds a pointer, and comparing the variants would compare addresses,
        // not rows; so the model is only asked to be empty.
        if (property.metaType() == QMetaType::fromType<RowListModel*>())
            EXPECT_EQ(property.read(&used).value<RowListModel*>()->count(), 0);
        else
            EXPECT_EQ(property.read(&used), property.read(&fresh));
    }
}

} // namespace
} // namespace norva::ui
