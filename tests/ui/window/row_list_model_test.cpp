/*
 * Exercises RowListModel as a Qt item model over records whose fields become roles. Rows go in two
 * ways: `replace_variants` takes variants of the model's row type and refuses others, while
 * `update_by_key` matches old and new rows by a key and reports removals, insertions, moves and
 * field changes without a reset where it can. Spies and QAbstractItemModelTester watch the
 * signals, because views can keep their delegates and selection only if those tell exactly what
 * changed.
 */
#include "areas/sites_area_double.hpp"
#include "window/app_window_state.hpp"

#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

// Every list model of the window, found through the window's own properties.
std::vector<std::pair<QString, RowListModel*>> models_of(AppWindowState& window) {
    std::vector<std::pair<QString, RowListModel*>> models;
    const QMetaObject* meta = window.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // The cast gives null for a property that is no list model, which drops it from the
        // result.
        if (auto* model = qvariant_cast<RowListModel*>(property.read(&window)))
            models.emplace_back(QString::fromLatin1(property.name()), model);
    }
    return models;
}

// Three default records of the model's row type with distinct ids (where the row has one).
QList<QVariant> sample_rows(const RowListModel& model) {
    const QMetaObject& type = model.row_type();
    QList<QVariant> rows;
    for (int n = 1; n <= 3; ++n) {
        // The row type is known only at run time, so a QVariant built from its metatype holds the
        // default record, and the id is written straight into the variant's storage.
        QVariant row(type.metaType());
        const int id = type.indexOfProperty("id");
        if (id >= 0)
            type.property(id).writeOnGadget(row.data(), QVariant::fromValue<qint64>(n));
        rows.append(row);
    }
    return rows;
}

TEST(RowListModel, EveryWindowModelPassesTheModelTester) {
    AppWindowState window{nullptr};
    const auto models = models_of(window);
    ASSERT_FALSE(models.empty());
    // The testers are attached before any sample rows go in and kept to the end of the test, so
    // both the fill to three rows and the clearing are watched; a broken model rule aborts the
    // run.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (const auto& [name, model] : models)
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    for (const auto& [name, model] : models) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(model->replace_variants(sample_rows(*model)));
        EXPECT_EQ(model->rowCount(), 3);
        ASSERT_TRUE(model->replace_variants({}));
        EXPECT_EQ(model->rowCount(), 0);
    }
}

TEST(RowListModel, RolesAreTheRecordFields) {
    AppWindowState window{nullptr};
    ServerRow row;
    row.name = QStringLiteral("db-1");
    row.custom_values = {QStringLiteral("eu-west")};
    row.id = 7;
    row.port_count = 2;
    window.set_server_rows({row});
    RowListModel& model = *window.server_rows();
    const QHash<int, QByteArray> roles = model.roleNames();
    // The hash runs from role to name, so this looks it up backwards, with -1 for a name that is
    // no role.
    const auto role = [&](const QByteArray& name) { return roles.key(name, -1); };
    ASSERT_NE(role("name"), -1);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, role("name")).toString(), QStringLiteral("db-1"));
    EXPECT_EQ(model.data(first, role("custom_values")).toStringList(), QStringList{"eu-west"});
    EXPECT_EQ(model.data(first, role("id")).toLongLong(), 7);
    EXPECT_EQ(model.data(first, role("port_count")).toInt(), 2);
    EXPECT_FALSE(model.data(first, Qt::DisplayRole).isValid());
    // The roles are taken to run on from Qt::UserRole without gaps, which makes this the first
    // number past the last field.
    EXPECT_FALSE(model.data(first, Qt::UserRole + roles.size()).isValid());
    EXPECT_EQ(model.get(0).value(QStringLiteral("name")).toString(), QStringLiteral("db-1"));
    EXPECT_TRUE(model.get(1).isEmpty());
    EXPECT_EQ(window.server_rows_list().front().name, QStringLiteral("db-1"));
}

TEST(RowListModel, RefusesRowsOfAnotherType) {
    SitesAreaDouble sites{nullptr};
    SiteRow site;
    site.name = QStringLiteral("wiki");
    sites.set_site_rows({site});
    // The spy starts only after the site is stored, so a reset from that first fill is not
    // counted.
    QSignalSpy reset(sites.site_rows(), &QAbstractItemModel::modelReset);
    EXPECT_FALSE(sites.site_rows()->replace_variants({QVariant::fromValue(GridRow{})}));
    EXPECT_EQ(sites.site_rows()->count(), 1);
    EXPECT_EQ(reset.count(), 0);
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

class RowListModelKeyed : public testing::TestWithParam<KeyedUpdateCase> {};

// The suffix gives a later set of rows other names under the same keys: key 2 is "2" before and "2
// new" after, so a row that stays has a change to report.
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
    AppWindowState window{nullptr};
    RowListModel& model = *window.server_rows();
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
    // A row that stays is reported by a signal of its own, even beside another: {1, 2, 3} to {0,
    // 2, 5} keeps one key and expects one signal, while the reversed rows keep three and expect
    // three. After a reset views read everything again, so no count is asked for.
    if (!c.reset) {
        int stayed = 0;
        for (qint64 key : c.after)
            stayed += std::count(c.before.begin(), c.before.end(), key) > 0 ? 1 : 0;
        EXPECT_EQ(changed.count(), stayed);
    }
}

// `reordered` speaks of the order of the staying rows among themselves, not of their positions: in
// RemovedAndInserted none passes another, while ReorderedNarrowedAndWidened turns 1, 2, 4 into 4,
// 2, 1. A key held twice, in the old rows or the new, cannot tell which row is meant, so both
// duplicate cases expect a reset.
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
    AppWindowState window{nullptr};
    RowListModel& model = *window.server_rows();
    model.update_by_key(keyed_rows({1, 2, 3, 4}), &ServerRow::id);
    const QPersistentModelIndex third(model.index(2));
    const QPersistentModelIndex first(model.index(0));
    const QPersistentModelIndex gone(model.index(1));
    // Key 2 goes and 5 arrives at the front, so key 3 moves from row 2 to row 1 and key 1 from row
    // 0 to row 3.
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

} // namespace
} // namespace norva::ui
