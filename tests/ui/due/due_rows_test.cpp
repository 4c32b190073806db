#include "ui/due/due_controller.hpp"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

namespace norva::ui {
namespace {

DueRow due_row(DueReason reason, DueRecordKind kind, std::int64_t id,
               std::int64_t alike_entries = 0) {
    DueRow row;
    row.reason = reason;
    row.record_kind = kind;
    row.record_id = id;
    row.name = "record " + std::to_string(id);
    row.what = reason == DueReason::NeverVerified ? "Never verified" : "Domain registration ends";
    row.date = "2026-12-18";
    row.days_left = 0;
    row.alike_entries = alike_entries;
    return row;
}

// The rows as the window lists them: the first entry never verified opens their band, a row
// standing for alike pending services says how many, and every row keeps a key of its own,
// a domain's registration beside a service of the same id never verified included.
TEST(DueWindowRows, MarkWhereTheEntriesNeverVerifiedBeginAndKeepEachRowsKey) {
    const std::vector<DueRow> rows = {
        due_row(DueReason::DomainExpiry, DueRecordKind::Domain, 1),
        due_row(DueReason::WorkItem, DueRecordKind::WorkItem, 1),
        due_row(DueReason::NeverVerified, DueRecordKind::Service, 1),
        due_row(DueReason::NeverVerified, DueRecordKind::Service, 2, 2),
        due_row(DueReason::NeverVerified, DueRecordKind::Domain, 3),
    };
    const QList<DueListRow> shown = due_window_rows(rows);
    ASSERT_EQ(shown.size(), 5);
    std::vector<bool> opens;
    QSet<qint64> keys;
    for (const DueListRow& row : shown) {
        opens.push_back(row.opens_unverified);
        keys.insert(row.key);
    }
    EXPECT_EQ(opens, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(shown[2].what, QStringLiteral("Never verified"));
    EXPECT_EQ(shown[3].what, QStringLiteral("Never verified · 3 alike entries"));
}

} // namespace
} // namespace norva::ui
