/*
 * Runs one set of tests over two editable lists of the Settings area, priorities and media, and
 * checks that the shown values, the chosen value and the stored values stay in step. A ValueList
 * describes each list by callbacks that turn general steps such as add, choose and remove into the
 * SettingsController calls for that list, so the ValueLists fixture need not know which one it
 * drives. Shown and stored values are read by separate routes because several tests change the
 * table with SQL behind the controller's back. A separate test at the end covers the colour of a
 * new priority.
 */
#include "servers/servers_test_fixture.hpp"

#include "db/options.hpp"
#include "ui/common/qt_text.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

/// The priority and the media values: the same rules over two lists.
struct ValueList {
    const char* name;
    // What a new store starts with, in order. The removal test needs at least three values: it
    // takes out the second and expects another in its place.
    QStringList seeded;
    std::function<void(SettingsController&, const QString&)> add;
    /// Choose the value labelled so, as the drop-down does.
    std::function<void(SettingsController&, const QString&)> choose;
    /// Press Remove.
    std::function<void(SettingsController&)> remove;
    std::function<RowListModel*(const SettingsController&)> rows;
    std::function<QString(const SettingsController&)> chosen;
    std::function<QString(const SettingsController&)> entry;
    std::function<void(SettingsController&, const QString&)> set_entry;
    std::function<std::vector<std::string>(Store&)> stored;
    // Pasted into the SQL of the tests, so it must name a table with the columns label and
    // position.
    const char* table;
};

void PrintTo(const ValueList& list, std::ostream* os) {
    *os << list.name;
}

QStringList as_qt(const std::vector<std::string>& labels) {
    return to_qstring_list(labels);
}

class ValueLists : public test::ServersShell, public testing::WithParamInterface<ValueList> {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a shell
    // that did not load.
    void SetUp() override { ASSERT_TRUE(shell.load().has_value()); }

    const ValueList& list() const { return GetParam(); }
    SettingsController& settings() { return shell.settings(); }
    // Reads the row model and not the store, and on the way checks that text and key agree in each
    // row.
    QStringList shown() {
        QStringList labels;
        for (const ChoiceRow& row : list().rows(settings())->rows<ChoiceRow>()) {
            EXPECT_EQ(row.text, row.key) << "each value is keyed by its label";
            labels.append(row.key);
        }
        return labels;
    }
    QString chosen() { return list().chosen(settings()); }
    // The controller's delete call takes no label and acts on the chosen value, so choosing has to
    // come first.
    void remove(const QString& label) {
        list().choose(settings(), label);
        list().remove(settings());
    }
    QStringList stored() { return as_qt(with_store(list().stored)); }
};

TEST_P(ValueLists, AddTrimsAndAppendsWhatTheStoreTook) {
    ASSERT_EQ(shown(), list().seeded);
    list().set_entry(settings(), "  Print \t");
    // The text is read back from the field still untrimmed, so "  Print \t" is what goes into the
    // add and "Print" is what must come out.
    list().add(settings(), list().entry(settings()));
    QStringList expected = list().seeded;
    expected.append("Print");
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(list().entry(settings()), QString()) << "the entry field empties after an add";
    EXPECT_EQ(window.status_text(), QString()) << "these lists never write the status line";
}

TEST_P(ValueLists, RefusedAddsChangeNothing) {
    // Lower-cased and padded below, so P0 becomes "  p0 ". It has to be trimmed and compared
    // without regard to ASCII case to be recognised as already listed.
    const QString upper_first = list().seeded.front();
    const struct {
        const char* why;
        QString label;
    } refused[] = {
        {"blank", "   "},
        {"listed in another ASCII case", "  " + upper_first.toLower() + " "},
        {"longer than 48 characters", QString(49, QLatin1Char('x'))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        list().set_entry(settings(), c.label);
        list().add(settings(), c.label);
        EXPECT_EQ(shown(), list().seeded);
        EXPECT_EQ(stored(), list().seeded);
        EXPECT_EQ(list().entry(settings()), c.label) << "the field keeps what was typed";
    }

    // Exactly 48 characters is fine; a non-ASCII letter in another case is another label.
    list().add(settings(), QString(48, QLatin1Char('y')));
    list().add(settings(), QStringLiteral("Élan"));
    list().add(settings(), QStringLiteral("élan"));
    // For the four priorities this makes 4 + 3 = 7 rows, counted against the seeded list because
    // none of the refused labels got in.
    EXPECT_EQ(shown().size(), list().seeded.size() + 3);
}

TEST_P(ValueLists, RemoveTakesTheChosenValueAndChoosesTheOneInItsPlace) {
    // For P0, P1, P2, P3: removing P1 leaves P2 at index 1 and chooses it. Removing P3, the last,
    // leaves nothing at its index, so the choice goes to the new last value, again P2.
    const QStringList seeded = list().seeded;
    EXPECT_EQ(chosen(), seeded.front()) << "the first value is chosen until another is";

    remove(seeded.at(1));
    QStringList expected = seeded;
    expected.removeAt(1);
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(chosen(), expected.at(1)) << "the value that took the removed one's place";

    remove(expected.back());
    expected.removeLast();
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(chosen(), expected.back()) << "after the last one, the one before it";

    // The choice is now a label that no row has. Remove has to look for that label and find
    // nothing, not fall back on a position.
    remove(QStringLiteral("not listed"));
    EXPECT_EQ(shown(), expected) << "a label that is not listed removes nothing";

    // Ends only because each round takes one row away; the value chosen by the round before does
    // not matter, as remove() chooses again.
    while (shown().size() > 1)
        remove(shown().front());
    remove(shown().front());
    EXPECT_EQ(shown().size(), 1) << "the last value stays";
    EXPECT_EQ(stored(), shown());
    EXPECT_EQ(chosen(), shown().front());
}

// The list read again (another store, a reset demo) with a value stored before the chosen one:
// the choice stays with its label, and Remove takes that one, not the value now at its place.
TEST_P(ValueLists, AListReadAgainKeepsTheChoiceByLabel) {
    const QStringList seeded = list().seeded;
    const QString picked = seeded.at(1);
    list().choose(settings(), picked);
    // Position -1 sorts before the seeded values, so each of them moves down a place: P1 goes from
    // index 1 to 2. A choice kept by index would now point at P0.
    run_sql(std::string("INSERT INTO ") + list().table + " (label, position) VALUES ('First', -1)");
    // The spies count only signals sent after they are made, so they have to exist before the list
    // is read again.
    QSignalSpy resets(list().rows(settings()), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(list().rows(settings()), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(settings().options().load_views().has_value());
    QStringList expected = QStringList{"First"} + seeded;
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(resets.count(), 0) << "the list changes row by row";
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(chosen(), picked);

    list().remove(settings());
    expected.removeAll(picked);
    EXPECT_EQ(stored(), expected) << "Remove takes the chosen value, not the one at its place";

    // The chosen value deleted behind the window's back: read again, nothing takes its place.
    const QString gone = chosen();
    // Removing P1 moved the choice on to P2, so for the priorities it is P2 that is deleted here,
    // without the controller being told.
    run_sql(std::string("DELETE FROM ") + list().table + " WHERE label = '" + to_utf8(gone) + "'");
    ASSERT_TRUE(settings().options().load_views().has_value());
    EXPECT_EQ(chosen(), gone) << "no neighbour is chosen for the user";
    expected.removeAll(gone);
    EXPECT_EQ(shown(), expected);
    list().remove(settings());
    EXPECT_EQ(stored(), expected) << "a value no longer listed removes nothing";
}

TEST_P(ValueLists, AnEntryStaysListedWhenTheStoreDeletedNothing) {
    // The store lost the value behind the first entry (another change, an older list): the
    // statement succeeds but deletes no row, and the entry must not vanish from the list alone.
    run_sql(std::string("DELETE FROM ") + list().table + " WHERE label = '" +
            to_utf8(list().seeded.front()) + "'");
    // The options are not read again after the SQL, so the window still lists the value when
    // Remove is run on it.
    remove(list().seeded.front());
    EXPECT_EQ(shown(), list().seeded);
}

TEST_P(ValueLists, AFailedDeleteKeepsTheList) {
    run_sql(std::string("CREATE TRIGGER refuse_delete BEFORE DELETE ON ") + list().table +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Here the statement itself fails, whereas in the test before it succeeds without deleting a
    // row. Both must leave the entry on the list.
    remove(list().seeded.at(1));
    EXPECT_EQ(shown(), list().seeded);
    EXPECT_EQ(window.status_text(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ValueLists,
    testing::Values(
        ValueList{
            "Priority",
            {"P0", "P1", "P2", "P3"},
            [](SettingsController& w, const QString& l) {
                // add_priority_option() takes no argument and works from the entry field, so the
                // field is filled first. This also means that add overwrites whatever a test put
                // there.
                w.set_new_priority_option(l);
                w.add_priority_option();
            },
            [](SettingsController& w, const QString& label) {
                w.set_chosen_priority_option(label);
            },
            [](SettingsController& w) { w.delete_priority_option(); },
            [](const SettingsController& w) { return w.priority_options(); },
            [](const SettingsController& w) { return w.chosen_priority_option(); },
            [](const SettingsController& w) { return w.new_priority_option(); },
            [](SettingsController& w, const QString& text) { w.set_new_priority_option(text); },
            [](Store& s) {
                // Priorities are read as pairs of label and colour. The shared tests compare
                // labels only, so the colour is dropped here.
                std::vector<std::string> labels;
                const auto priorities = list_priority_options(s).value();
                for (const auto& [label, colour] : priorities)
                    labels.push_back(label);
                return labels;
            },
            "priority_options"},
        ValueList{
            "Media",
            {"X", "TikTok", "Media"},
            [](SettingsController& w, const QString& l) {
                w.set_new_media_option(l);
                w.add_media_option();
            },
            [](SettingsController& w, const QString& label) { w.set_chosen_media_option(label); },
            [](SettingsController& w) { w.delete_media_option(); },
            [](const SettingsController& w) { return w.media_options(); },
            [](const SettingsController& w) { return w.chosen_media_option(); },
            [](const SettingsController& w) { return w.new_media_option(); },
            [](SettingsController& w, const QString& text) { w.set_new_media_option(text); },
            [](Store& s) { return list_media_options(s).value(); },
            "media_options"}),
    [](const testing::TestParamInfo<ValueList>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(ValueListColours, ANewPriorityTakesTheDefaultColour) {
    // Builds its own shell because the fixture would run this once per list, and media values are
    // read back without a colour.
    Workspace workspace(open_memory_store().value());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load().has_value());
    shell.settings().set_new_priority_option("P4");
    shell.settings().add_priority_option();
    auto priorities = list_priority_options(workspace.store()).value();
    // Makes sure the last entry is the added one before its colour is judged, since a seeded
    // priority has a colour too.
    ASSERT_EQ(priorities.back().first, "P4");
    EXPECT_EQ(priorities.back().second, "#126a57");
}

} // namespace
} // namespace norva::ui
