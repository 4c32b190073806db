#include "ui/window/announcer.hpp"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace norva::ui {
namespace {

/// Runs the turns of the event loop the announcer waits for.
void end_turn() {
    QCoreApplication::processEvents();
}

struct Turns {
    const char* name;
    std::vector<QStringList> turns; // what is said in each turn of the event loop
    QStringList heard;              // the messages the alert came up with, in order
    bool showing_after;
};

void PrintTo(const Turns& c, std::ostream* os) {
    *os << c.name;
}

class AnnouncerTurns : public testing::TestWithParam<Turns> {};

TEST_P(AnnouncerTurns, EachMessageIsHeardOnce) {
    Announcer announcer;
    QStringList heard;
    QObject::connect(&announcer, &Announcer::announced, &announcer,
                     [&](const QString& message) { heard.append(message); });
    for (const QStringList& turn : GetParam().turns) {
        for (const QString& message : turn)
            announcer.say(message);
        end_turn();
    }
    EXPECT_EQ(heard, GetParam().heard);
    EXPECT_EQ(announcer.showing(), GetParam().showing_after);
    if (!heard.isEmpty()) {
        EXPECT_EQ(announcer.text(), heard.last());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Announcer, AnnouncerTurns,
    testing::Values(Turns{"one_message", {{"Server saved"}}, {"Server saved"}, true},
                    Turns{"set_emptied_and_set_again_in_one_action",
                          {{"Server saved", "", "Server saved"}},
                          {"Server saved"},
                          true},
                    Turns{"two_places_at_once_are_one_message",
                          {{"Imported 4 rows", "3 matches"}},
                          {"3 matches"},
                          true},
                    Turns{"the_same_text_later_is_heard_again",
                          {{"Server saved"}, {"Server saved"}},
                          {"Server saved", "Server saved"},
                          true},
                    Turns{"a_line_emptied_beside_news_does_not_silence_it",
                          {{"", "Relation saved"}, {"Cell saved", ""}},
                          {"Relation saved", "Cell saved"},
                          true},
                    Turns{"a_line_emptied_alone_takes_the_alert_down",
                          {{"Server hidden"}, {""}},
                          {"Server hidden"},
                          false},
                    Turns{"nothing_said_nothing_heard", {{""}}, {}, false}),
    [](const testing::TestParamInfo<Turns>& param) { return std::string(param.param.name); });

// A reader speaks the alert when it comes up and reads its name then: a new message renames it
// while it is down, so the rename is not heard on its own and the one showing carries the new
// text.
TEST(Announcer, ANewMessageRenamesTheAlertWhileItIsDown) {
    Announcer announcer;
    announcer.say(QStringLiteral("Server name is required"));
    end_turn();
    std::vector<std::pair<bool, QString>> seen;
    QObject::connect(&announcer, &Announcer::showing_changed, &announcer,
                     [&] { seen.emplace_back(announcer.showing(), announcer.text()); });
    bool renamed_while_showing = false;
    QObject::connect(&announcer, &Announcer::text_changed, &announcer,
                     [&] { renamed_while_showing |= announcer.showing(); });
    announcer.say(QStringLiteral("Server saved"));
    end_turn();
    const std::vector<std::pair<bool, QString>> expected{
        {false, QStringLiteral("Server name is required")}, {true, QStringLiteral("Server saved")}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(renamed_while_showing);
}

} // namespace
} // namespace norva::ui
