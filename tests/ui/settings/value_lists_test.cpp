#include "servers/servers_test_fixture.hpp"

#include "db/options.hpp"
#include "ui/common/qt_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

/// The priority and the media values: the same rules over two lists.
struct ValueList {
    const char* name;
    QStringList seeded;
    std::function<void(SettingsController&, const QString&)> add;
    std::function<void(SettingsController&, int)> remove;
    std::function<QStringList(const SettingsController&)> shown;
    std::function<QString(const SettingsController&)> entry;
    std::function<void(SettingsController&, const QString&)> set_entry;
    std::function<std::vector<std::string>(Store&)> stored;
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
    void SetUp() override { ASSERT_TRUE(shell.load().has_value()); }

    const ValueList& list() const { return GetParam(); }
    SettingsController& settings() { return shell.settings(); }
    QStringList shown() { return list().shown(settings()); }
    QStringList stored() { return as_qt(with_store(list().stored)); }
};

TEST_P(ValueLists, AddTrimsAndAppendsWhatTheStoreTook) {
    ASSERT_EQ(shown(), list().seeded);
    list().set_entry(settings(), "  Print \t");
    list().add(settings(), list().entry(settings()));
    QStringList expected = list().seeded;
    expected.append("Print");
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(list().entry(settings()), QString()) << "the entry field empties after an add";
    EXPECT_EQ(window.status_text(), QString()) << "these lists never write the status line";
}

TEST_P(ValueLists, RefusedAddsChangeNothing) {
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
    EXPECT_EQ(shown().size(), list().seeded.size() + 3);
}

TEST_P(ValueLists, RemoveTakesTheEntryAtTheIndex) {
    list().remove(settings(), -3);
    EXPECT_EQ(shown(), list().seeded.mid(1)) << "a negative index counts as 0";
    EXPECT_EQ(stored(), list().seeded.mid(1));

    const QStringList before = shown();
    list().remove(settings(), static_cast<int>(before.size()));
    EXPECT_EQ(shown(), before) << "an index past the end removes nothing";

    while (shown().size() > 1)
        list().remove(settings(), 0);
    list().remove(settings(), 0);
    EXPECT_EQ(shown().size(), 1) << "the last value stays";
    EXPECT_EQ(stored(), shown());
}

TEST_P(ValueLists, AnEntryStaysListedWhenTheStoreDeletedNothing) {
    // The store lost the value behind the first entry (another change, an older list): the
    // statement succeeds but deletes no row, and the entry must not vanish from the list alone.
    run_sql(std::string("DELETE FROM ") + list().table + " WHERE label = '" +
            to_utf8(list().seeded.front()) + "'");
    list().remove(settings(), 0);
    EXPECT_EQ(shown(), list().seeded);
}

TEST_P(ValueLists, AFailedDeleteKeepsTheList) {
    run_sql(std::string("CREATE TRIGGER refuse_delete BEFORE DELETE ON ") + list().table +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    list().remove(settings(), 1);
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
                w.set_new_priority_option(l);
                w.add_priority_option();
            },
            [](SettingsController& w, int i) {
                w.set_selected_priority_index(i);
                w.delete_priority_option();
            },
            [](const SettingsController& w) { return w.priority_option_labels(); },
            [](const SettingsController& w) { return w.new_priority_option(); },
            [](SettingsController& w, const QString& text) { w.set_new_priority_option(text); },
            [](Store& s) {
                std::vector<std::string> labels;
                const auto priorities = list_priority_options(s).value();
                for (const auto& [label, colour] : priorities)
                    labels.push_back(label);
                return labels;
            },
            "priority_options"},
        ValueList{"Media",
                  {"X", "TikTok", "Media"},
                  [](SettingsController& w, const QString& l) {
                      w.set_new_media_option(l);
                      w.add_media_option();
                  },
                  [](SettingsController& w, int i) {
                      w.set_selected_media_index(i);
                      w.delete_media_option();
                  },
                  [](const SettingsController& w) { return w.media_option_labels(); },
                  [](const SettingsController& w) { return w.new_media_option(); },
                  [](SettingsController& w, const QString& text) { w.set_new_media_option(text); },
                  [](Store& s) { return list_media_options(s).value(); },
                  "media_options"}),
    [](const testing::TestParamInfo<ValueList>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(ValueListColours, ANewPriorityTakesTheDefaultColour) {
    Workspace workspace(open_memory_store().value());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load().has_value());
    shell.settings().set_new_priority_option("P4");
    shell.settings().add_priority_option();
    auto priorities = list_priority_options(workspace.store()).value();
    ASSERT_EQ(priorities.back().first, "P4");
    EXPECT_EQ(priorities.back().second, "#126a57");
}

} // namespace
} // namespace norva::ui
