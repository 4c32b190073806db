#include "ui/areas/app_area_double.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/areas/servers_area_double.hpp"
#include "ui/areas/sites_area_double.hpp"

#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace norva::ui {
namespace {

/// A list model of the window or an area, with its owner and property.
struct ListProperty {
    QObject* owner;
    QString name;
    RowListModel* model;
};

// Every list model of an object (the window or an area), found through its own properties.
void add_models_of(QObject& owner, std::vector<ListProperty>& models) {
    const QMetaObject* meta = owner.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (auto* model = qvariant_cast<RowListModel*>(property.read(&owner)))
            models.push_back({&owner, QString::fromLatin1(property.name()), model});
    }
}

// Rows put through the owner's `put` as the Quick tests put them: maps of field names, here
// `count` with distinct ids (where the row has one).
bool put_rows(const ListProperty& list, int count) {
    QVariantList rows;
    for (int n = 1; n <= count; ++n)
        rows.append(QVariantMap{{QStringLiteral("id"), QVariant::fromValue<qint64>(n)}});
    bool put = false;
    QMetaObject::invokeMethod(list.owner, "put", Q_RETURN_ARG(bool, put), Q_ARG(QString, list.name),
                              Q_ARG(QVariant, QVariant(rows)));
    return put;
}

TEST(RowListModel, EveryWindowModelPassesTheModelTester) {
    AppAreaDouble window{nullptr};
    ServersAreaDouble servers{nullptr};
    PortsAreaDouble ports{nullptr};
    SitesAreaDouble sites{nullptr};
    std::vector<ListProperty> models;
    for (QObject* owner : std::initializer_list<QObject*>{&window, &servers, &ports, &sites})
        add_models_of(*owner, models);
    ASSERT_FALSE(models.empty());
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (const ListProperty& list : models)
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            list.model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    for (const ListProperty& list : models) {
        SCOPED_TRACE(
            QString(QString::fromLatin1(list.owner->metaObject()->className()) + "." + list.name)
                .toStdString());
        ASSERT_TRUE(put_rows(list, 3));
        EXPECT_EQ(list.model->rowCount(), 3);
        ASSERT_TRUE(put_rows(list, 0));
        EXPECT_EQ(list.model->rowCount(), 0);
    }
}

TEST(RowListModel, RolesAreTheRecordFields) {
    ServersAreaDouble servers{nullptr};
    ServerRow row;
    row.name = QStringLiteral("db-1");
    row.custom_values = {QStringLiteral("eu-west")};
    row.id = 7;
    row.port_count = 2;
    servers.set_server_rows({row});
    RowListModel& model = *servers.server_rows();
    const QHash<int, QByteArray> roles = model.roleNames();
    const auto role = [&](const QByteArray& name) { return roles.key(name, -1); };
    ASSERT_NE(role("name"), -1);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, role("name")).toString(), QStringLiteral("db-1"));
    EXPECT_EQ(model.data(first, role("custom_values")).toStringList(), QStringList{"eu-west"});
    EXPECT_EQ(model.data(first, role("id")).toLongLong(), 7);
    EXPECT_EQ(model.data(first, role("port_count")).toInt(), 2);
    EXPECT_FALSE(model.data(first, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(first, Qt::UserRole + roles.size()).isValid());
    EXPECT_EQ(model.get(0).value(QStringLiteral("name")).toString(), QStringLiteral("db-1"));
    EXPECT_TRUE(model.get(1).isEmpty());
    EXPECT_EQ(servers.server_rows_list().front().name, QStringLiteral("db-1"));
}

/// Rows before and after an update by key (each row named after its key): whether the update
/// must reset, and whether the rows that stay are put in their new order (one layout change).
struct KeyedUpdateCase {
    const char* name;
    std::vector<qint64> before;
    std::vector<qint64> after;
    bool reset;
    bool reordered;
};

void PrintTo(const KeyedUpdateCase& c, std::ostream* os) {
    *os << c.name;
}

class RowListModelKeyed : public testing::TestWithParam<KeyedUpdateCase> {};

QList<ServerRow> keyed_rows(const std::vector<qint64>& keys, const char* suffix = "") {
    QList<ServerRow> rows;
    for (qint64 key : keys) {
        ServerRow row;
        row.id = key;
        row.name = QString::number(key) + QLatin1String(suffix);
        rows.append(row);
    }
    return rows;
}

TEST_P(RowListModelKeyed, EndsWithTheNewRowsResettingOnlyForDuplicateKeys) {
    const KeyedUpdateCase& c = GetParam();
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.update_by_key(keyed_rows(c.before), &ServerRow::id);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    // The rows that stay change a field too: they must be reported, not rebuilt.
    model.update_by_key(keyed_rows(c.after, " new"), &ServerRow::id);
    EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(c.after, " new"));
    EXPECT_EQ(resets.count(), c.reset ? 1 : 0);
    EXPECT_EQ(layouts.count(), c.reordered ? 1 : 0);
    if (c.reordered) {
        EXPECT_EQ(layouts.front().at(1).value<QAbstractItemModel::LayoutChangeHint>(),
                  QAbstractItemModel::VerticalSortHint);
    }
    if (!c.reset) {
        int stayed = 0;
        for (qint64 key : c.after)
            stayed += std::count(c.before.begin(), c.before.end(), key) > 0 ? 1 : 0;
        EXPECT_EQ(changed.count(), stayed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , RowListModelKeyed,
    testing::Values(
        KeyedUpdateCase{"FromEmpty", {}, {1, 2, 3}, false, false},
        KeyedUpdateCase{"ToEmpty", {1, 2, 3}, {}, false, false},
        KeyedUpdateCase{"NarrowedSearch", {1, 2, 3, 4, 5}, {2, 4}, false, false},
        KeyedUpdateCase{"WidenedSearch", {2, 4}, {1, 2, 3, 4, 5}, false, false},
        KeyedUpdateCase{"RemovedAndInserted", {1, 2, 3}, {0, 2, 5}, false, false},
        KeyedUpdateCase{"Reversed", {1, 2, 3}, {3, 2, 1}, false, true},
        KeyedUpdateCase{"OneMovedToTheEnd", {1, 2, 3, 4}, {2, 3, 4, 1}, false, true},
        KeyedUpdateCase{
            "ReorderedNarrowedAndWidened", {1, 2, 3, 4, 5}, {6, 4, 2, 7, 1, 8}, false, true},
        KeyedUpdateCase{"DuplicateKeys", {1, 2}, {1, 1}, true, false},
        KeyedUpdateCase{"UniqueAgainAfterDuplicates", {1, 1}, {2, 1}, true, false}),
    [](const testing::TestParamInfo<KeyedUpdateCase>& param_info) {
        return std::string(param_info.param.name);
    });

// A view that holds on to rows (a selection, the current row) finds them where the new order put
// them; a row that went away is no longer found.
TEST(RowListModel, PersistentIndexesFollowTheirRowsThroughANewOrder) {
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    model.update_by_key(keyed_rows({1, 2, 3, 4}), &ServerRow::id);
    const QPersistentModelIndex third(model.index(2));
    const QPersistentModelIndex first(model.index(0));
    const QPersistentModelIndex gone(model.index(1));
    model.update_by_key(keyed_rows({5, 3, 4, 1}), &ServerRow::id);
    ASSERT_TRUE(third.isValid());
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(third.row(), 1);
    EXPECT_EQ(first.row(), 3);
    EXPECT_FALSE(gone.isValid());
    const int name_role = model.roleNames().key("name");
    EXPECT_EQ(third.data(name_role).toString(), QStringLiteral("3"));
    EXPECT_EQ(first.data(name_role).toString(), QStringLiteral("1"));
}

// A search over thousands of rows keeps every third one and a long stretch: the views are told
// in a few runs, not one per gap, and the rows of the long stretch keep their place.
TEST(RowListModel, AScatteredChangeComesInFewRunsAndKeepsTheLongStretchInPlace) {
    std::vector<qint64> all(3000);
    std::iota(all.begin(), all.end(), qint64{1});
    std::vector<qint64> narrowed;
    for (qint64 key : all)
        if (key % 3 == 0 || (key >= 1000 && key <= 1100))
            narrowed.push_back(key);
    // Each way round: narrowing removes scattered rows, widening inserts them.
    for (const auto& [before, after] : {std::pair{all, narrowed}, std::pair{narrowed, all}}) {
        ServersAreaDouble servers{nullptr};
        RowListModel& model = *servers.server_rows();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.update_by_key(keyed_rows(before), &ServerRow::id);
        const auto in_stretch = std::ranges::find(before, qint64{1050}) - before.begin();
        const QPersistentModelIndex held(model.index(static_cast<int>(in_stretch)));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.update_by_key(keyed_rows(after, " new"), &ServerRow::id);
        EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(after, " new"));
        EXPECT_LE(removed.count() + inserted.count(), 2 * (RowListModel::kStretchBudget + 1));
        ASSERT_TRUE(held.isValid());
        EXPECT_EQ(held.data(model.roleNames().key("name")).toString(), QStringLiteral("1050 new"));
    }
}

// Past the budget the rows a view shows stay in place whatever their stretches' length, so the
// view keeps their delegates; rows out of sight in short stretches may move.
TEST(RowListModel, RowsInSightStayInPlaceThroughAScatteredChange) {
    std::vector<qint64> all(3000);
    std::iota(all.begin(), all.end(), qint64{1});
    std::vector<qint64> narrowed;
    for (qint64 key : all)
        if (key % 3 != 0 || (key >= 1000 && key <= 1100))
            narrowed.push_back(key);
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    model.update_by_key(keyed_rows(all), &ServerRow::id);
    model.set_rows_in_sight(2000, 2019);
    std::vector<QPersistentModelIndex> in_sight;
    for (int row = 2000; row <= 2019; ++row)
        if ((row + 1) % 3 != 0)
            in_sight.emplace_back(model.index(row));
    model.update_by_key(keyed_rows(narrowed, " new"), &ServerRow::id);
    EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(narrowed, " new"));
    for (const QPersistentModelIndex& row : in_sight)
        EXPECT_TRUE(row.isValid());
}

/// An update by key under a view that reports rows `first` to `last` in sight (and `focused`
/// focused): what each of those rows shows afterwards (the key of its record, 0 when the row
/// went away). A view whose delegates show any row (`interchangeable`) keeps a delegate for
/// each row that comes into sight while another leaves it.
struct HandOverCase {
    const char* name;
    std::vector<qint64> before;
    std::vector<qint64> after;
    int first;
    int last;
    bool interchangeable;
    std::vector<qint64> shown;
    int focused = -1;
    /// The rows that stay come in another order: put in it with one layout change. Otherwise
    /// the rows handed over are moved to their places, and the view reads no other row again.
    bool new_order = false;
};

void PrintTo(const HandOverCase& c, std::ostream* os) {
    *os << c.name;
}

class RowListModelHandOver : public testing::TestWithParam<HandOverCase> {};

std::vector<qint64> numbered(qint64 count) {
    std::vector<qint64> keys(static_cast<std::size_t>(count));
    std::iota(keys.begin(), keys.end(), qint64{1});
    return keys;
}

TEST_P(RowListModelHandOver, RowsInSightShowTheRowsThatCome) {
    const HandOverCase& c = GetParam();
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.update_by_key(keyed_rows(c.before), &ServerRow::id);
    model.set_rows_in_sight(c.first, c.last, c.interchangeable, c.focused);
    // What a view holds on to for each row in sight, as its delegates do.
    std::vector<QPersistentModelIndex> held;
    for (int row = c.first; row <= c.last && row < model.count(); ++row)
        held.emplace_back(model.index(row));
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    model.update_by_key(keyed_rows(c.after, " new"), &ServerRow::id);
    EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(c.after, " new"));
    EXPECT_EQ(layouts.count(), c.new_order ? 1 : 0);
    const int id_role = model.roleNames().key("id");
    const int name_role = model.roleNames().key("name");
    std::vector<qint64> shown;
    for (const QPersistentModelIndex& row : held) {
        shown.push_back(row.isValid() ? row.data(id_role).toLongLong() : 0);
        // A row handed over shows all of the coming row, not a mix of both.
        if (row.isValid()) {
            EXPECT_EQ(row.data(name_role).toString(), QString::number(shown.back()) + " new");
        }
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    , RowListModelHandOver,
    testing::Values(
        HandOverCase{"ReplacedAtTheTop",
                     {1, 2, 3, 4, 5, 6, 7, 8},
                     {11, 12, 13, 14, 15},
                     0,
                     2,
                     true,
                     {11, 12, 13}},
        HandOverCase{"ReplacedUnderAViewOfFixedDelegates",
                     {1, 2, 3, 4, 5, 6, 7, 8},
                     {11, 12, 13, 14, 15},
                     0,
                     2,
                     false,
                     {0, 0, 0}},
        // 5 stays but goes out of sight, so it gives its delegate to 52 and comes back below.
        HandOverCase{"StayingRowsKeepTheirRecords",
                     {1, 2, 3, 4, 5, 6},
                     {1, 50, 3, 51, 52, 5},
                     0,
                     4,
                     true,
                     {1, 50, 3, 51, 52}},
        HandOverCase{"FocusedRowKeepsItsRecord",
                     {1, 2, 3, 4, 5, 6},
                     {1, 50, 3, 51, 52, 5},
                     0,
                     4,
                     true,
                     {1, 50, 3, 51, 5},
                     4},
        HandOverCase{"FewerCome", {1, 2, 3, 4, 5, 6}, {1, 50}, 0, 4, true, {1, 50, 0, 0, 0}},
        // Backspace: rows come in among the rows in sight and push the last ones down, which
        // give their delegates to the coming rows; each row in sight then shows the row of its
        // place.
        HandOverCase{"WidenedSearch",
                     {1, 3, 5, 6, 7, 8},
                     {1, 2, 3, 4, 5, 6, 7, 8},
                     0,
                     3,
                     true,
                     {1, 2, 3, 4}},
        // A narrowed search: the rows in sight that stay move up, and the rows that come up
        // from below are shown in the delegates of the rows that left, each row in sight
        // showing the row of its place.
        HandOverCase{
            "NarrowedSearch", {1, 2, 3, 4, 5, 6, 7, 8}, {2, 4, 5, 6, 8}, 0, 3, true, {2, 4, 5, 6}},
        HandOverCase{"WidenedAfterTheRowsThatStay",
                     {1, 3, 8, 9},
                     {1, 3, 4, 5, 8, 9},
                     0,
                     3,
                     true,
                     {1, 3, 4, 5}},
        // A row that stays comes up from below into sight: it has no delegate yet.
        HandOverCase{"MovedUpIntoSight", {1, 2, 3, 4, 5, 6}, {1, 6, 7}, 0, 2, true, {1, 6, 7}},
        // A view scrolled far down over a list that shrinks ends on the last rows.
        HandOverCase{"ShrunkUnderAScrolledView",
                     numbered(100),
                     {201, 202, 203, 204, 205},
                     90,
                     93,
                     true,
                     {202, 203, 204, 205}},
        HandOverCase{"ScrolledPastRowsThatCome",
                     numbered(100),
                     {201, 202, 203, 204, 205},
                     2,
                     3,
                     true,
                     {203, 204}},
        // The rows that stay in a new order keep their records.
        HandOverCase{"NewOrder", {1, 2, 3}, {3, 1, 7}, 0, 2, true, {1, 7, 3}, -1, true},
        // Rows handed over at both ends of the rows in sight, the focused one between, which
        // keeps its record: the rows out of order are moved to their places.
        HandOverCase{"NarrowedAroundTheFocusedRow",
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                     {2, 4, 5, 7, 9, 10},
                     0,
                     5,
                     true,
                     {7, 2, 9, 4, 5, 10},
                     3},
        HandOverCase{"SightPastTheEnd", {1, 2}, {5, 6, 7}, 1, 40, true, {5}}),
    [](const testing::TestParamInfo<HandOverCase>& param_info) {
        return std::string(param_info.param.name);
    });

QList<SiteRow> named_sites(const std::vector<qint64>& ids) {
    QList<SiteRow> rows;
    for (qint64 id : ids) {
        SiteRow row;
        row.id = id;
        row.name = QStringLiteral("site ") + QString::number(id);
        rows.append(row);
    }
    return rows;
}

/// Every signal by which a model tells its views about a change.
struct ModelSignals {
    explicit ModelSignals(RowListModel& model)
        : resets(&model, &QAbstractItemModel::modelAboutToBeReset),
          changed(&model, &QAbstractItemModel::dataChanged),
          layouts(&model, &QAbstractItemModel::layoutAboutToBeChanged),
          inserted(&model, &QAbstractItemModel::rowsAboutToBeInserted),
          removed(&model, &QAbstractItemModel::rowsAboutToBeRemoved),
          counts(&model, &RowListModel::count_changed) {}

    [[nodiscard]] int total() const {
        return static_cast<int>(resets.count() + changed.count() + layouts.count() +
                                inserted.count() + removed.count() + counts.count());
    }

    QSignalSpy resets;
    QSignalSpy changed;
    QSignalSpy layouts;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy counts;
};

/// Rows set once, then the same rows again: by a whole replacement or by key, each way round.
struct SameRowsCase {
    const char* name;
    bool first_by_key;
    bool again_by_key;
    std::vector<qint64> ids;
};

void PrintTo(const SameRowsCase& c, std::ostream* os) {
    *os << c.name;
}

class RowListModelSameRows : public testing::TestWithParam<SameRowsCase> {};

// A refresh that finds exactly the rows shown (a keystroke that matches the same servers, a
// rebuild after a write elsewhere) must not make the views rebuild or re-read any delegate.
TEST_P(RowListModelSameRows, NotifyNobody) {
    const SameRowsCase& c = GetParam();
    SitesAreaDouble sites{nullptr};
    RowListModel& model = *sites.site_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto set_rows = [&](bool by_key) {
        if (by_key)
            model.update_by_key(named_sites(c.ids), &SiteRow::id);
        else
            model.replace(named_sites(c.ids));
    };
    set_rows(c.first_by_key);
    const ModelSignals heard(model);
    set_rows(c.again_by_key);
    EXPECT_EQ(heard.total(), 0);
    EXPECT_EQ(model.rows<SiteRow>(), named_sites(c.ids));
    // Keys taken from rows set by key still name them: the next change by key goes row by
    // row; only rows that never had keys are reset once to get them.
    model.update_by_key(named_sites({c.ids.back(), 99}), &SiteRow::id);
    EXPECT_EQ(heard.resets.count(), c.first_by_key || c.again_by_key ? 0 : 1);
    EXPECT_EQ(model.rows<SiteRow>(), named_sites({c.ids.back(), 99}));
}

INSTANTIATE_TEST_SUITE_P(
    , RowListModelSameRows,
    testing::Values(SameRowsCase{"ReplacedThenReplaced", false, false, {1, 2, 3}},
                    SameRowsCase{"ReplacedThenByKey", false, true, {1, 2, 3}},
                    SameRowsCase{"ByKeyThenReplaced", true, false, {1, 2, 3}},
                    SameRowsCase{"ByKeyThenByKey", true, true, {3, 1, 2}},
                    SameRowsCase{"OneRow", true, true, {7}}),
    [](const testing::TestParamInfo<SameRowsCase>& param_info) {
        return std::string(param_info.param.name);
    });

// A delegate binds each field on its own: a change reports the roles of the fields that
// changed, and only those, whether it comes from a keyed update or from script code.
TEST(RowListModel, AChangedRowNamesTheRolesOfTheFieldsThatChanged) {
    SitesAreaDouble sites{nullptr};
    RowListModel& model = *sites.site_rows();
    const QHash<int, QByteArray> roles = model.roleNames();
    const auto role = [&](const QByteArray& name) { return roles.key(name, -1); };
    model.update_by_key(named_sites({1, 2, 3}), &SiteRow::id);

    QList<SiteRow> rows = named_sites({1, 2, 3});
    rows[1].url = QStringLiteral("https://two.example");
    rows[1].tags = QStringLiteral("ops");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.update_by_key(rows, &SiteRow::id);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), (QList<int>{role("tags"), role("url")}));

    changed.clear();
    EXPECT_TRUE(model.set(2, {{QStringLiteral("name"), QStringLiteral("site 3")},
                              {QStringLiteral("status"), QStringLiteral("Offline")}}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{role("status")});
    // The same values again are no change.
    EXPECT_FALSE(model.set(2, {{QStringLiteral("status"), QStringLiteral("Offline")}}));
    EXPECT_EQ(changed.count(), 1);
}

/// Rows replaced as a whole (not by key): the site ids before and after, and whether the
/// change must come as a reset; otherwise every place whose row differs is reported changed.
/// Only the same records in the same places change in place: other records (another map in
/// place of this one) must not take over the delegates, and the focus, of these.
struct ReplaceCase {
    const char* name;
    std::vector<qint64> before;
    std::vector<qint64> after;
    /// The places reported changed, when no reset.
    std::vector<int> changed;
    bool reset;
};

class RowListModelReplace : public testing::TestWithParam<ReplaceCase> {};

// A list of choices replaced after a tick (one box of many switched) keeps its delegates, and
// with them the box under the user's focus.
TEST_P(RowListModelReplace, ChangesRowsInPlaceWhileTheCountStays) {
    const ReplaceCase& c = GetParam();
    SitesAreaDouble sites{nullptr};
    RowListModel& model = *sites.site_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.replace(named_sites(c.before));
    QList<SiteRow> rows = named_sites(c.after);
    // A field of the second row changes as a ticked box does.
    if (rows.size() > 1)
        rows[1].status = QStringLiteral("chosen");
    const ModelSignals heard(model);
    model.replace(rows);
    EXPECT_EQ(model.rows<SiteRow>(), rows);
    EXPECT_EQ(heard.resets.count(), c.reset ? 1 : 0);
    EXPECT_EQ(heard.inserted.count() + heard.removed.count() + heard.layouts.count(), 0);
    if (!c.reset) {
        std::vector<int> places;
        for (const QList<QVariant>& change : heard.changed) {
            EXPECT_EQ(change.at(0).toModelIndex().row(), change.at(1).toModelIndex().row());
            places.push_back(change.at(0).toModelIndex().row());
        }
        EXPECT_EQ(places, c.changed);
        EXPECT_EQ(heard.counts.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , RowListModelReplace,
    testing::Values(ReplaceCase{"OneFieldOfOneRow", {1, 2, 3}, {1, 2, 3}, {1}, false},
                    ReplaceCase{"OneRowOfTwo", {5, 9}, {5, 9}, {1}, false},
                    ReplaceCase{"OtherRecordsAsMany", {1, 2, 3}, {4, 2, 6}, {}, true},
                    ReplaceCase{"ANewOrderAsMany", {1, 2, 3}, {3, 2, 1}, {}, true},
                    ReplaceCase{"OneRowMore", {1, 2}, {1, 2, 3}, {}, true},
                    ReplaceCase{"OneRowLess", {1, 2, 3}, {1, 2}, {}, true},
                    ReplaceCase{"FromNone", {}, {1, 2}, {}, true}),
    [](const testing::TestParamInfo<ReplaceCase>& param_info) {
        return std::string(param_info.param.name);
    });

// A view finds a record by its id, given as script code gives numbers; a 64-bit id is found
// exactly, and an unknown field or id finds nothing.
TEST(RowListModel, FindsARowByTheValueOfAField) {
    SitesAreaDouble sites{nullptr};
    RowListModel& model = *sites.site_rows();
    const qint64 big = (qint64{1} << 40) + 3;
    model.update_by_key(named_sites({7, big, 9}), &SiteRow::id);
    EXPECT_EQ(model.find(QStringLiteral("id"), QVariant(static_cast<double>(big))), 1);
    EXPECT_EQ(model.find(QStringLiteral("id"), QVariant(static_cast<double>(big + 1))), -1);
    EXPECT_EQ(model.find(QStringLiteral("name"), QStringLiteral("site 9")), 2);
    EXPECT_EQ(model.find(QStringLiteral("no_such_field"), QVariant(7)), -1);
    EXPECT_EQ(model.value(1, QStringLiteral("id")).toLongLong(), big);
    EXPECT_FALSE(model.value(3, QStringLiteral("id")).isValid());
    EXPECT_FALSE(model.value(0, QStringLiteral("no_such_field")).isValid());
}

// A caller that keeps its rows converted hands them over shared: the same records again are
// no change, a script's change gives the model a record of its own without touching the
// caller's, and the caller's record handed over again is then a change back.
TEST(RowListModel, RowsHandedOverSharedAreNeverWrittenThrough) {
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto server = [](qint64 id, const QString& name, const QStringList& custom_values) {
        ServerRow row;
        row.id = id;
        row.name = name;
        row.custom_values = custom_values;
        return std::make_shared<const ServerRow>(row);
    };
    const auto first = server(1, QStringLiteral("db-1"), {QStringLiteral("eu")});
    const auto second = server(2, QStringLiteral("db-2"), {});
    model.update_shared_by_key(QList{first, second}, &ServerRow::id);
    const ModelSignals heard(model);
    model.update_shared_by_key(QList{first, second}, &ServerRow::id);
    // An equal record of another allocation is no change either.
    model.update_shared_by_key(QList{std::make_shared<const ServerRow>(*first), second},
                               &ServerRow::id);
    EXPECT_EQ(heard.total(), 0);

    EXPECT_TRUE(model.set(0, {{QStringLiteral("name"), QStringLiteral("db-one")}}));
    EXPECT_EQ(first->name, QStringLiteral("db-1"));
    EXPECT_EQ(model.row<ServerRow>(0).name, QStringLiteral("db-one"));
    EXPECT_EQ(model.row<ServerRow>(0).custom_values, QStringList{QStringLiteral("eu")});

    model.update_shared_by_key(QList{first, second}, &ServerRow::id);
    EXPECT_EQ(heard.changed.count(), 2);
    EXPECT_EQ(model.rows<ServerRow>(), (QList<ServerRow>{*first, *second}));
}

} // namespace
} // namespace norva::ui

namespace norva::ui {
namespace {

/// Every signal of an update by key, in order: "-first:last" rows removed, "+first:last"
/// inserted, "~row" changed, "L" a new order, "R" a reset, "#" the count changed.
class SignalLog {
  public:
    explicit SignalLog(RowListModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_log << QStringLiteral("-%1:%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_log << QStringLiteral("+%1:%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& top, const QModelIndex&) {
                             m_log << QStringLiteral("~%1").arg(top.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &m_context,
                         [this] { m_log << QStringLiteral("L"); });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_log << QStringLiteral("R"); });
        QObject::connect(&model, &RowListModel::count_changed, &m_context,
                         [this] { m_log << QStringLiteral("#"); });
    }

    [[nodiscard]] QString text() const { return m_log.join(QLatin1Char(' ')); }
    [[nodiscard]] const QStringList& entries() const { return m_log; }

  private:
    QObject m_context;
    QStringList m_log;
};

/// An update by key whose rows that stay change a field, and the signals it must send: a
/// search narrowed or widened in order and any other change send the same kinds of runs.
struct SignalCase {
    const char* name;
    std::vector<qint64> before;
    std::vector<qint64> after;
    const char* log;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class RowListModelSignals : public testing::TestWithParam<SignalCase> {};

TEST_P(RowListModelSignals, AreTheRunsOfTheChange) {
    const SignalCase& c = GetParam();
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.update_by_key(keyed_rows(c.before), &ServerRow::id);
    const SignalLog log(model);
    model.update_by_key(keyed_rows(c.after, " new"), &ServerRow::id);
    EXPECT_EQ(log.text(), QString::fromLatin1(c.log));
    EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(c.after, " new"));
}

INSTANTIATE_TEST_SUITE_P(
    , RowListModelSignals,
    testing::Values(
        SignalCase{"Narrowed", {1, 2, 3, 4, 5, 6}, {2, 3, 5}, "-5:5 -3:3 -0:0 ~0 ~1 ~2 #"},
        SignalCase{"NarrowedAtBothEnds", {1, 2, 3, 4}, {2, 3}, "-3:3 -0:0 ~0 ~1 #"},
        SignalCase{"NarrowedToNothing", {1, 2, 3}, {}, "-0:2 #"},
        SignalCase{"Widened", {2, 5}, {1, 2, 3, 4, 5, 6}, "+0:0 ~1 +2:3 ~4 +5:5 #"},
        SignalCase{"WidenedFromNothing", {}, {1, 2}, "+0:1 #"},
        SignalCase{"TheSameKeys", {1, 2, 3}, {1, 2, 3}, "~0 ~1 ~2"},
        // Keys added that repeat each other, or a key that stays, cannot be kept apart.
        SignalCase{"WidenedWithARepeatedKey", {1, 2}, {1, 3, 3, 2}, "R #"},
        SignalCase{"WidenedWithAKeyThatStays", {1, 2}, {1, 2, 1}, "R #"},
        SignalCase{"NarrowedWithARepeatedKey", {1, 2, 3}, {2, 2}, "R #"},
        // Neither narrowed nor widened in order.
        SignalCase{"RemovedAndInserted", {1, 2, 3}, {0, 2, 5}, "-2:2 -0:0 +0:0 ~1 +2:2"},
        SignalCase{"Reordered", {1, 2, 3}, {3, 1}, "-1:1 L ~0 ~1 #"}),
    [](const testing::TestParamInfo<SignalCase>& param_info) {
        return std::string(param_info.param.name);
    });

// A keystroke over thousands of rows under a view of interchangeable rows at the top: the rows
// that come into sight take the delegates of those that leave, and the rows in sight then show
// the rows of their places, so the view is told of changed rows, not of a new order of every
// row it holds.
TEST(RowListModel, ASearchUnderInterchangeableRowsTellsOfNoNewOrder) {
    const std::vector<qint64> all = numbered(4000);
    std::vector<qint64> narrowed;
    for (qint64 key : all)
        if (QString::number(key).contains(QLatin1Char('7')))
            narrowed.push_back(key);
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.update_by_key(keyed_rows(all), &ServerRow::id);
    model.set_rows_in_sight(0, 30, true);
    for (const std::vector<qint64>& keys : {narrowed, all}) {
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        model.update_by_key(keyed_rows(keys, " new"), &ServerRow::id);
        EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(keys, " new"));
        EXPECT_EQ(layouts.count(), 0);
        EXPECT_EQ(moves.count(), 0);
    }
}

// A narrowed search past the stretch budget: the stretches past the budget go and come back in
// one run, as for any other change.
TEST(RowListModel, ANarrowedSearchPastTheBudgetComesInFewRuns) {
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    std::vector<qint64> all(2 * (RowListModel::kStretchBudget + 2));
    std::iota(all.begin(), all.end(), 1);
    std::vector<qint64> odd;
    for (qint64 key : all)
        if (key % 2 == 1)
            odd.push_back(key);
    model.update_by_key(keyed_rows(all), &ServerRow::id);
    const SignalLog log(model);
    model.update_by_key(keyed_rows(odd), &ServerRow::id);
    EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(odd));
    const qsizetype budget = RowListModel::kStretchBudget;
    // The rows past the budget's last stretch go with the even rows around them, in one run.
    ASSERT_FALSE(log.entries().isEmpty());
    EXPECT_EQ(log.entries().front(),
              QStringLiteral("-%1:%2").arg(2 * budget - 1).arg(all.size() - 1));
    EXPECT_EQ(log.entries().filter(QStringLiteral("-")).size(), budget);
    EXPECT_EQ(log.entries().filter(QStringLiteral("+")),
              QStringList{QStringLiteral("+%1:%2").arg(budget).arg(budget + 1)});
}

// The keys an update leaves are what the next one tells a new key from a repeated one by:
// after any kind of change, a key that went may come back and a key that came may not come
// twice.
struct KeysLeftCase {
    const char* name;
    /// Updates by key before the one heard.
    std::vector<std::vector<qint64>> earlier;
    std::vector<qint64> last;
    const char* log;
    bool interchangeable_in_sight = false;
    /// Whether the rows are then replaced by none, not by key.
    bool then_no_rows = false;
};

void PrintTo(const KeysLeftCase& c, std::ostream* os) {
    *os << c.name;
}

class RowListModelKeysLeft : public testing::TestWithParam<KeysLeftCase> {};

TEST_P(RowListModelKeysLeft, TellTheNextUpdateWhichKeysAreNew) {
    const KeysLeftCase& c = GetParam();
    ServersAreaDouble servers{nullptr};
    RowListModel& model = *servers.server_rows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    if (c.interchangeable_in_sight)
        model.set_rows_in_sight(0, 1, true);
    for (const std::vector<qint64>& keys : c.earlier)
        model.update_by_key(keyed_rows(keys), &ServerRow::id);
    if (c.then_no_rows)
        model.replace(QList<ServerRow>{});
    const SignalLog log(model);
    model.update_by_key(keyed_rows(c.last, " new"), &ServerRow::id);
    EXPECT_EQ(log.text(), QString::fromLatin1(c.log));
    EXPECT_EQ(model.rows<ServerRow>(), keyed_rows(c.last, " new"));
}

INSTANTIATE_TEST_SUITE_P(
    , RowListModelKeysLeft,
    testing::Values(
        KeysLeftCase{"AKeyNarrowedAwayComesBack", {{1, 2, 3}, {1, 3}}, {1, 2, 3}, "~0 +1:1 ~2 #"},
        KeysLeftCase{"AKeyWidenedInComesNoTwice", {{1}, {1, 2}}, {1, 2, 2}, "R #"},
        KeysLeftCase{"AKeyRemovedAmongInsertsComesBack",
                     {{1, 2, 3}, {0, 2, 5}},
                     {0, 1, 2, 5},
                     "~0 +1:1 ~2 ~3 #"},
        KeysLeftCase{
            "AKeyInsertedAmongRemovalsComesNoTwice", {{1, 2, 3}, {0, 2, 5}}, {0, 2, 5, 0}, "R #"},
        KeysLeftCase{
            "AKeyLeftOutOfANewOrderComesBack", {{1, 2, 3}, {3, 1}}, {3, 2, 1}, "~0 +1:1 ~2 #"},
        KeysLeftCase{"AKeyOfANewOrderComesNoTwice", {{1, 2, 3}, {3, 2, 1}}, {3, 2, 1, 2}, "R #"},
        KeysLeftCase{"KeysReplacedByNoRowsComeBack", {{1, 2}}, {1, 2}, "+0:1 #", false, true},
        KeysLeftCase{"AKeyKeptByAResetComesNoTwice", {{1, 2}, {1, 1}, {1}}, {1, 1}, "R #"},
        KeysLeftCase{"AKeyHandedOverInSightComesBack",
                     {{1, 2, 3, 4, 5}, {4, 5}},
                     {1, 2, 3, 4, 5},
                     "~0 ~1 +2:4 #",
                     true},
        KeysLeftCase{"AKeyHandedOverInSightComesNoTwice",
                     {{1, 2, 3, 4, 5}, {4, 5}},
                     {4, 5, 4},
                     "R #",
                     true}),
    [](const testing::TestParamInfo<KeysLeftCase>& param_info) {
        return std::string(param_info.param.name);
    });

} // namespace
} // namespace norva::ui
