#include "ui/common/row_records.hpp"
#include "ui/relationships/rows_near_view.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace norva::ui {
namespace {

ConnectionNode card(qint64 id, double y) {
    ConnectionNode node;
    node.kind = QStringLiteral("server");
    node.title = QStringLiteral("server %1").arg(id);
    node.id = id;
    node.y = y;
    return node;
}

/// Cards 1..n, one per row of 96 px from y = 48, as the map lays a column out.
QList<ConnectionNode> column_of(int n) {
    QList<ConnectionNode> cards;
    for (int i = 1; i <= n; ++i)
        cards.append(card(i, 48 + 96 * (i - 1)));
    return cards;
}

/// A card map of 66 px high cards under a view, checked by Qt's model tester throughout.
class RowsNearViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        near.set_extent_roles({QStringLiteral("y")});
        near.set_extent_below(66);
        near.set_key_roles({QStringLiteral("kind"), QStringLiteral("id")});
        tester = std::make_unique<QAbstractItemModelTester>(
            near.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        near.set_rows(cards.get());
    }

    void show(QList<ConnectionNode> rows) {
        cards->update_by_key(std::move(rows), &ConnectionNode::id);
    }

    /// The ids of the cards kept, in order.
    QList<qint64> kept() const {
        QList<qint64> ids;
        const int id_role = near.model()->roleNames().key("id");
        for (int row = 0; row < near.model()->rowCount(); ++row)
            ids.append(near.model()->index(row, 0).data(id_role).toLongLong());
        return ids;
    }

    /// The ids of the cards kept that show a row, in order: the spares left out.
    QList<qint64> shown() const {
        QList<qint64> ids;
        const int id_role = near.model()->roleNames().key("id");
        const int spare_role = near.model()->roleNames().key("spare");
        for (int row = 0; row < near.model()->rowCount(); ++row)
            if (!near.model()->index(row, 0).data(spare_role).toBool())
                ids.append(near.model()->index(row, 0).data(id_role).toLongLong());
        return ids;
    }

    /// What row `row` of the kept cards shows under role `name`.
    QVariant value(int row, const char* name) const {
        return near.model()->index(row, 0).data(near.model()->roleNames().key(name));
    }

    std::unique_ptr<RowListModel> cards{RowListModel::create_for<ConnectionNode>(nullptr)};
    RowsNearView near;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

struct BandCase {
    const char* name;
    double top;
    double height;
    double margin;
    QList<qint64> kept;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class BandEdges : public RowsNearViewTest, public ::testing::WithParamInterface<BandCase> {};

// A card is kept when its 66 px reach into the view grown by the margin: touching an edge
// is enough, one pixel past it is not.
TEST_P(BandEdges, KeepsTheCardsThatReachIntoTheBand) {
    const BandCase& band = GetParam();
    show(column_of(10));
    near.set_margin(band.margin);
    near.set_view_height(band.height);
    near.set_view_top(band.top);
    EXPECT_EQ(kept(), band.kept);
}

INSTANTIATE_TEST_SUITE_P(
    RowsNearView, BandEdges,
    ::testing::Values(BandCase{"TopOfTheMap", 0, 300, 0, {1, 2, 3}},
                      // Card 4 starts at 336: the view's bottom edge at 336 keeps it.
                      BandCase{"BottomEdgeTouchesACard", 0, 336, 0, {1, 2, 3, 4}},
                      BandCase{"BottomEdgeAPixelShort", 0, 335, 0, {1, 2, 3}},
                      // Card 1 ends at 114.
                      BandCase{"TopEdgeTouchesACard", 114, 100, 0, {1, 2}},
                      BandCase{"TopEdgeAPixelPast", 115, 100, 0, {2}},
                      // The band 304..596 takes card 3 (240..306) and card 6 (from 528).
                      BandCase{"MarginAddsRowsOnBothSides", 400, 100, 96, {3, 4, 5, 6}},
                      BandCase{"PastTheLastCard", 5000, 300, 96, {}}),
    [](const ::testing::TestParamInfo<BandCase>& param) { return std::string(param.param.name); });

// As the view scrolls in small steps, every card in sight is kept at every step, no card
// beyond one and a half margins is, and the rows are chosen again far less often than the view
// moves.
TEST_F(RowsNearViewTest, ScrollingKeepsEveryCardInSightAndRefiltersRarely) {
    show(column_of(40));
    const double height = 400;
    const double margin = 192;
    near.set_margin(margin);
    near.set_view_height(height);
    QSignalSpy inserted(near.model(), &QAbstractItemModel::rowsInserted);
    int steps = 0;
    for (double top = 0; top <= 96 * 40; top += 12, ++steps) {
        near.set_view_top(top);
        const QList<qint64> ids = kept();
        for (qint64 id = 1; id <= 40; ++id) {
            const double y = 48 + 96 * (id - 1);
            if (y + 66 >= top && y <= top + height) {
                EXPECT_TRUE(ids.contains(id)) << "card " << id << " in sight at " << top;
            }
            if (y + 66 < top - 1.5 * margin || y > top + height + 1.5 * margin) {
                EXPECT_FALSE(ids.contains(id)) << "card " << id << " far away at " << top;
            }
        }
    }
    EXPECT_LT(inserted.count(), steps / 4);
}

// The source's changes are followed row by row: a card that stays keeps its row (a view its
// item), new cards near the view come in, cards that move away leave, and a change that
// leaves a card in place is passed on with its roles.
TEST_F(RowsNearViewTest, FollowsTheCardsRowByRow) {
    near.set_margin(0);
    near.set_view_height(300);
    show({card(1, 48), card(2, 144), card(9, 2000)});
    ASSERT_EQ(kept(), (QList<qint64>{1, 2}));
    const QPersistentModelIndex second = near.model()->index(1, 0);
    QSignalSpy resets(near.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(near.model(), &QAbstractItemModel::dataChanged);

    // A filter back to all: many more cards, the new ones near the view come in.
    show({card(5, 10), card(1, 48), card(2, 144), card(3, 240), card(8, 1500), card(9, 2000)});
    EXPECT_EQ(kept(), (QList<qint64>{5, 1, 2, 3}));
    EXPECT_EQ(second.row(), 2);
    EXPECT_EQ(second.data(near.model()->roleNames().key("id")).toLongLong(), 2);

    // A card renamed in place is passed on; one moved down out of the band leaves; one
    // moved up into it comes in.
    ConnectionNode renamed = card(1, 48);
    renamed.title = QStringLiteral("alpha");
    show({card(5, 10), renamed, card(2, 144), card(3, 900), card(8, 100), card(9, 2000)});
    EXPECT_EQ(kept(), (QList<qint64>{5, 1, 2, 8}));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(
        changed.first().at(2).value<QList<int>>().contains(near.model()->roleNames().key("title")));

    // A new order of the same cards keeps the same cards in the new order.
    show({card(8, 100), card(2, 144), renamed, card(5, 10), card(3, 900), card(9, 2000)});
    EXPECT_EQ(kept(), (QList<qint64>{8, 2, 1, 5}));

    show({card(9, 2000)});
    EXPECT_TRUE(kept().isEmpty());
    EXPECT_EQ(resets.count(), 0);
}

// A source reset says nothing of what changed: a card that keeps its place through one shows
// the values it came back with, as a view must hear.
TEST_F(RowsNearViewTest, ACardThatStaysThroughAResetShowsItsNewValues) {
    near.set_margin(0);
    near.set_view_height(300);
    show({card(1, 48), card(2, 144)});
    const QPersistentModelIndex second = near.model()->index(1, 0);
    QSignalSpy changed(near.model(), &QAbstractItemModel::dataChanged);

    ConnectionNode renamed = card(2, 144);
    renamed.title = QStringLiteral("beta");
    cards->replace(QList<ConnectionNode>{card(3, 48), renamed});

    EXPECT_EQ(kept(), (QList<qint64>{3, 2}));
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(second.data(near.model()->roleNames().key("title")).toString(), "beta");
    const bool heard = std::ranges::any_of(changed, [&](const QList<QVariant>& signal) {
        const int top = signal.at(0).toModelIndex().row();
        const int bottom = signal.at(1).toModelIndex().row();
        return top <= second.row() && second.row() <= bottom;
    });
    EXPECT_TRUE(heard) << "the card that stayed was not read again";
}

// A card that leaves gives its place to one that comes in at the same place among the cards
// that stay (a view shows the newcomer in the item it has), except the focused card, which
// leaves as it is; the cards stay in the map's order.
TEST_F(RowsNearViewTest, CardsThatLeaveGiveTheirPlacesToCardsThatComeIn) {
    near.set_margin(0);
    near.set_view_height(400);
    show(column_of(3));
    const QPersistentModelIndex first = near.model()->index(0, 0);
    QSignalSpy inserted(near.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(near.model(), &QAbstractItemModel::rowsRemoved);
    const int id_role = near.model()->roleNames().key("id");

    // Another business: four other cards where the three were.
    show({card(4, 48), card(5, 144), card(6, 240), card(7, 336)});
    EXPECT_EQ(kept(), (QList<qint64>{4, 5, 6, 7}));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(first.data(id_role).toLongLong(), 4);

    // Card 5 has the focus: its place goes with it. Card 6 stays between the newcomers.
    near.set_held_key(QStringLiteral("server:5"));
    const QPersistentModelIndex focused = near.model()->index(1, 0);
    const QPersistentModelIndex stays = near.model()->index(2, 0);
    show({card(8, 48), card(9, 144), card(6, 240)});
    EXPECT_EQ(kept(), (QList<qint64>{8, 9, 6}));
    EXPECT_FALSE(focused.isValid());
    EXPECT_EQ(first.data(id_role).toLongLong(), 8);
    EXPECT_EQ(stays.data(id_role).toLongLong(), 6);

    // Scrolled down: the cards that leave at the top make room for those coming in below.
    show(column_of(10));
    ASSERT_EQ(kept(), (QList<qint64>{1, 2, 3, 4}));
    inserted.clear();
    removed.clear();
    near.set_view_top(480);
    EXPECT_EQ(kept(), (QList<qint64>{5, 6, 7, 8, 9}));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
}

/// How many rows the signals `spy` heard (rowsInserted or rowsRemoved) brought or took.
qsizetype rows_heard(const QSignalSpy& spy) {
    qsizetype rows = 0;
    for (const QList<QVariant>& signal : spy)
        rows += signal.at(2).toInt() - signal.at(1).toInt() + 1;
    return rows;
}

// With spares allowed, the places of cards that leave with no card to take them wait as
// spares, still showing what they showed, and cards that come back at their place take them:
// a map narrowed to one business and widened again makes only the items the spares lack. The
// focused card is never a spare, there are never more spares than allowed, and a card that
// leaves the band by a scroll is a spare of its own values.
TEST_F(RowsNearViewTest, PlacesLeftOverWaitAsSparesForCardsThatComeBack) {
    near.set_margin(0);
    near.set_view_height(400);
    near.set_spare_items(2);
    show(column_of(4));
    near.set_held_key(QStringLiteral("server:2"));
    QSignalSpy inserted(near.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(near.model(), &QAbstractItemModel::rowsRemoved);

    show({card(1, 48)});
    EXPECT_EQ(shown(), (QList<qint64>{1}));
    ASSERT_EQ(near.model()->rowCount(), 3);
    EXPECT_EQ(near.model()->spare_count(), 2);
    EXPECT_EQ(rows_heard(removed), 1) << "the focused card goes";
    for (int row : {1, 2}) {
        EXPECT_TRUE(value(row, "spare").toBool());
        EXPECT_EQ(near.model()->source_row(row), -1);
    }
    EXPECT_EQ(value(1, "title").toString(), QStringLiteral("server 3"));
    EXPECT_EQ(value(2, "title").toString(), QStringLiteral("server 4"));

    show(column_of(4));
    EXPECT_EQ(kept(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(shown(), kept());
    EXPECT_EQ(near.model()->spare_count(), 0);
    EXPECT_EQ(rows_heard(inserted), 1) << "only the focused card's place was made anew";

    // One spare allowed: of the two cards that leave, one waits and one goes.
    near.set_held_key(QString());
    near.set_spare_items(1);
    removed.clear();
    show({card(1, 48), card(2, 144)});
    EXPECT_EQ(shown(), (QList<qint64>{1, 2}));
    EXPECT_EQ(near.model()->rowCount(), 3);
    EXPECT_EQ(rows_heard(removed), 1);

    // Scrolled down: card 1 is still in the map but leaves the band, and waits as a spare
    // showing its own values, since no card comes in for it.
    show(column_of(4));
    ASSERT_EQ(shown(), (QList<qint64>{1, 2, 3, 4}));
    near.set_view_top(200);
    EXPECT_EQ(shown(), (QList<qint64>{2, 3, 4}));
    ASSERT_EQ(near.model()->spare_count(), 1);
    EXPECT_EQ(value(0, "title").toString(), QStringLiteral("server 1"));
    EXPECT_TRUE(value(0, "spare").toBool());
}

// Cards that come in are first those in sight; those of the margin follow at `settle`, so the
// first frame of a rebuilt map makes only the items it shows. Cards already kept stay, and a
// scroll before `settle` takes the whole band at once.
TEST_F(RowsNearViewTest, CardsComingInFillTheMarginAtSettle) {
    near.set_margin(192);
    near.set_view_height(300);
    show(column_of(2));
    near.settle();
    ASSERT_EQ(kept(), (QList<qint64>{1, 2}));

    // In sight (0..300): cards 1 to 3 (card 3 at 240..306); in the margin (to 492): 4 and 5.
    show(column_of(10));
    EXPECT_EQ(kept(), (QList<qint64>{1, 2, 3}));
    near.settle();
    EXPECT_EQ(kept(), (QList<qint64>{1, 2, 3, 4, 5}));

    // Cards far away come in: the margin's cards, already kept, stay.
    show(column_of(12));
    EXPECT_EQ(kept(), (QList<qint64>{1, 2, 3, 4, 5}));
    near.settle();
    EXPECT_EQ(kept(), (QList<qint64>{1, 2, 3, 4, 5}));

    // Back to two and to ten, then a scroll of 30 px before the frame: the band -162..522.
    show(column_of(2));
    show(column_of(10));
    ASSERT_EQ(kept(), (QList<qint64>{1, 2, 3}));
    near.set_view_top(30);
    EXPECT_EQ(kept(), (QList<qint64>{1, 2, 3, 4, 5}));
}

// A link reaches from the least to the greatest of its y values: one that runs through the
// view from far above to far below is kept though none of its points is in sight.
TEST(RowsNearView, ALinkThroughTheViewIsKept) {
    std::unique_ptr<RowListModel> links{RowListModel::create_for<ConnectionEdge>(nullptr)};
    ConnectionEdge through;
    through.link_id = 1;
    through.start_y = 30;
    through.corridor_y = 30;
    through.end_y = 3000;
    ConnectionEdge above = through;
    above.link_id = 2;
    above.end_y = 60;
    links->update_by_key(QList<ConnectionEdge>{through, above}, &ConnectionEdge::link_id);
    RowsNearView near;
    near.set_extent_roles(
        {QStringLiteral("corridor_y"), QStringLiteral("start_y"), QStringLiteral("end_y")});
    near.set_view_height(300);
    near.set_view_top(1000);
    near.set_rows(links.get());
    ASSERT_EQ(near.model()->rowCount(), 1);
    EXPECT_EQ(near.model()->source_row(0), 0);
}

} // namespace
} // namespace norva::ui
