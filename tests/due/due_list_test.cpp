#include "due/due_list.hpp"

#include "support/operations_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace norva {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

/// The day the tests treat as today; no test reads the clock.
// Long before any row the store stamps with the real clock (an entry's creation), so such a
// stamp never makes a row due.
constexpr sys_days kToday = sys_days(std::chrono::year(2001) / 6 / 15);

std::string day(std::int64_t from_today) {
    return format_due_date(kToday + days(from_today));
}

TEST(DueDays, SayHowFarOffInWords) {
    const std::vector<std::pair<std::optional<std::int64_t>, std::string>> cases = {
        {3, "3 days left"},       {1, "1 day left"},           {0, "due today"},
        {-1, "overdue by 1 day"}, {-12, "overdue by 12 days"}, {std::nullopt, "date not readable"},
    };
    for (const auto& [left, words] : cases)
        EXPECT_EQ(due_days_text(left), words);
}

TEST(DueDates, ReadADayWithOrWithoutItsTime) {
    const sys_days first = sys_days(std::chrono::year(2026) / 12 / 1);
    const std::vector<std::pair<std::string, std::optional<sys_days>>> cases = {
        {"2026-12-01", first},
        {"2026-12-01 09:30", first},
        {"2026-12-01T09:30:00Z", first},
        {"2024-02-29", sys_days(std::chrono::year(2024) / 2 / 29)},
        {"2026-02-29", std::nullopt}, // not a leap year
        {"2026-13-01", std::nullopt},
        {"01/12/2026", std::nullopt},
        {"2026-12-1", std::nullopt},
        {"2026-12-01x", std::nullopt},
        {"2026-+2-01", std::nullopt},
        {"next week", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(read_due_date(text), expected) << text;
}

class DueList : public test::OperationsFixture {
  protected:
    /// A domain confirmed today, so only its registration can make it due.
    std::int64_t domain(const std::string& name, const std::string& expires, bool hidden = false) {
        Details details;
        details.name = name;
        details.expires = expires;
        const std::int64_t id = add_entry(1, details, hidden);
        confirm(id, day(0));
        return id;
    }
    void confirm(std::int64_t id, const std::string& when) {
        run("UPDATE operational_inventory SET verified_at = '" + when +
            "' WHERE id = " + std::to_string(id));
    }
    std::int64_t work(const std::string& title, const std::string& due,
                      const std::string& status = "planned", bool archived = false) {
        auto done = db().run("INSERT INTO work_items (title, kind, status, due_at, archived_at) "
                             "VALUES (?1, 'task', ?2, ?3, CASE WHEN ?4 THEN '2026-01-01' END)",
                             title, status, due, archived);
        EXPECT_TRUE(done);
        return db().last_insert_rowid();
    }
    std::vector<DueRow> rows() {
        auto listed = list_due(store(), kToday);
        EXPECT_TRUE(listed) << error_structured(listed.error());
        return listed.value_or(std::vector<DueRow>{});
    }
    /// name, date, days text of every row, in order.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const DueRow& row : rows())
            out.push_back(row.name + " | " + row.what + " | " + row.date + " | " +
                          due_days_text(row.days_left));
        return out;
    }
    void SetUp() override {
        OperationsFixture::SetUp();
        // The seeded workspace's own work items are not what these tests are about.
        run("DELETE FROM work_items");
    }
};

TEST_F(DueList, DomainRegistrationsAtTheEdgesOfTheWindow) {
    domain("today.example", day(0));
    domain("in90.example", day(90));
    domain("in91.example", day(91));
    domain("ended.example", day(-1));
    domain("unreadable.example", "31/12/2026");
    domain("blank.example", "");
    domain("hidden.example", day(0), true);
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "ended.example | Domain registration ends | " + day(-1) + " | overdue by 1 day",
                  "today.example | Domain registration ends | " + day(0) + " | due today",
                  "in90.example | Domain registration ends | " + day(90) + " | 90 days left",
                  "unreadable.example | Domain registration ends | 31/12/2026 | "
                  "date not readable",
              }));
}

TEST_F(DueList, VerificationFallsDueNinetyDaysAfterTheLastCheck) {
    const std::int64_t due_today = add_service("Orders DB");
    confirm(due_today, day(-90) + " 08:00:00");
    const std::int64_t overdue = add_service("Mail");
    confirm(overdue, day(-100));
    const std::int64_t fresh = add_service("Shop");
    confirm(fresh, day(-89));
    const std::int64_t garbled = add_service("Legacy");
    confirm(garbled, "sometime");
    // Never confirmed: due at once, late 90 days after it was made.
    const std::int64_t never = add_service("Unchecked");
    run("UPDATE operational_inventory SET verified_at = NULL, created_at = '" + day(-95) +
        " 10:00:00' WHERE id = " + std::to_string(never));
    const std::int64_t made_last_week = add_service("New cache");
    run("UPDATE operational_inventory SET verified_at = NULL, created_at = '" + day(-7) +
        " 10:00:00' WHERE id = " + std::to_string(made_last_week));
    const std::int64_t hidden = add_service("Hidden", "HTTPS", "443", true);
    confirm(hidden, day(-200));
    // The entries never verified follow every dated row, the late one first among them.
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Mail | Verification due | " + day(-10) + " | overdue by 10 days",
                           "Orders DB | Verification due | " + day(0) + " | due today",
                           "Legacy | Verification due | sometime | date not readable",
                           "Unchecked | Never verified | " + day(-5) + " | overdue by 5 days",
                           "New cache | Never verified | " + day(0) + " | due today",
                       }));
    const std::vector<DueRow> listed = rows();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front().record_kind, DueRecordKind::Service);
    EXPECT_EQ(listed.front().record_id, overdue);
}

TEST_F(DueList, OpenWorkDueWithinFourteenDaysOrPast) {
    work("Renew the certificate", day(14));
    work("Move the mail server", day(15));
    work("Patch web-000", day(-3) + " 17:00");
    work("Write the runbook", "end of the month");
    work("No date", "");
    work("Finished", day(-1), "done");
    work("Dropped", day(-1), "cancelled");
    work("Archived", day(-1), "planned", true);
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Patch web-000 | Work item due | " + day(-3) + " | overdue by 3 days",
                           "Renew the certificate | Work item due | " + day(14) + " | 14 days left",
                       }));
}

// A due text that names no day is the item's own note ("Publish in 166 days", as a fresh
// store's items say): it is no due row, and never late.
TEST_F(DueList, WorkWhoseDueTextIsNoDateIsNotListed) {
    for (const std::string text :
         {"Publish in 166 days", "end of the month", "2026-13-01", "31/12/2000", "2001-6-1"})
        work("Flexible " + text, text);
    const std::vector<DueRow> listed = rows();
    EXPECT_TRUE(listed.empty()) << listed.front().name;
    EXPECT_EQ(count_overdue(listed), 0);
}

TEST(DueLate, OnlyARowWhoseDayHasPassedIsLate) {
    const std::vector<std::pair<std::optional<std::int64_t>, bool>> cases = {
        {-30, true}, {-1, true}, {0, false}, {1, false}, {std::nullopt, false}};
    std::vector<DueRow> rows;
    std::int64_t late = 0;
    for (const auto& [left, overdue] : cases) {
        DueRow row;
        row.days_left = left;
        EXPECT_EQ(is_overdue(row), overdue) << due_days_text(left);
        rows.push_back(row);
        late += overdue ? 1 : 0;
    }
    EXPECT_EQ(count_overdue(rows), late);
}

// Names that sort differently by bytes ("B" before "a") and by letters: the rows of one day
// and reason follow the letters, as the page's "nearest first, then name" says.
TEST_F(DueList, RowsOfOneDayAreOrderedByNameWithoutRegardToCase) {
    for (const std::string title : {"beta", "Gamma", "alpha", "Delta"})
        work(title, day(3));
    std::vector<std::string> names;
    for (const DueRow& row : rows())
        names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "Delta", "Gamma"}));
}

TEST_F(DueList, AllGroupsTogetherNearestFirstAndTheOverdueCounted) {
    const std::int64_t item = work("Patch web-000", day(2));
    const std::int64_t zone = domain("example.com", day(-4));
    const std::int64_t mail = add_service("Mail");
    confirm(mail, day(-91));
    const std::vector<DueRow> listed = rows();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].record_kind, DueRecordKind::Domain);
    EXPECT_EQ(listed[0].record_id, zone);
    EXPECT_EQ(listed[0].reason, DueReason::DomainExpiry);
    EXPECT_EQ(listed[1].record_id, mail);
    EXPECT_EQ(listed[2].record_kind, DueRecordKind::WorkItem);
    EXPECT_EQ(listed[2].record_id, item);
    EXPECT_EQ(count_overdue(listed), 2);
}

// An import's twenty new entries, each due for a first check today, never bury the two
// dates that pass: the work due in 5 days and the domain ending in 20 days stay on top.
TEST_F(DueList, TwentyEntriesNeverVerifiedComeAfterTheTwoDatedRows) {
    for (int i = 0; i < 20; ++i) {
        const std::int64_t entry = add_service("imported-" + std::to_string(i));
        run("UPDATE operational_inventory SET verified_at = NULL WHERE id = " +
            std::to_string(entry));
    }
    // Late for its first check too, yet still no date that passes for the record itself.
    const std::int64_t late = add_service("imported-late");
    run("UPDATE operational_inventory SET verified_at = NULL, created_at = '" + day(-95) +
        " 10:00:00' WHERE id = " + std::to_string(late));
    const std::int64_t item = work("Publish the launch page", day(5));
    const std::int64_t zone = domain("lumen.example", day(20));

    const std::vector<DueRow> listed = rows();
    ASSERT_EQ(listed.size(), 23u);
    EXPECT_EQ(listed[0].record_id, item);
    EXPECT_EQ(listed[0].reason, DueReason::WorkItem);
    EXPECT_EQ(listed[1].record_id, zone);
    EXPECT_EQ(listed[1].reason, DueReason::DomainExpiry);
    EXPECT_EQ(listed[2].record_id, late) << "the late one leads the entries never verified";
    for (std::size_t i = 2; i < listed.size(); ++i) {
        EXPECT_TRUE(is_never_verified(listed[i])) << listed[i].name;
        EXPECT_EQ(listed[i].what, "Never verified");
    }
    EXPECT_FALSE(is_never_verified(listed[0]));
    EXPECT_FALSE(is_never_verified(listed[1]));
    EXPECT_EQ(count_overdue(listed), 1) << "the late first check still counts as late";
}

// A pending service made twice for the same machine (an import file that lists web-01 twice
// makes two servers of the same name and address, each with its SSH) is one row, opening the
// first of them; a machine of the same name at another address, or a service the user has
// confirmed, is a row of its own.
TEST_F(DueList, APendingServiceMadeTwiceIsOneRow) {
    const auto service = [this](std::int64_t server, const std::string& address, bool pending) {
        Details details;
        details.name = "web-01 - SSH";
        details.address = address;
        details.protocol = "SSH";
        details.ports = "22";
        details.transport = "TCP";
        details.pending_confirmation = pending;
        const std::int64_t id = add_entry(0, details);
        add_host(id, server);
        run("UPDATE operational_inventory SET verified_at = NULL WHERE id = " + std::to_string(id));
        return id;
    };
    struct Case {
        const char* second;
        bool second_on_the_first_server;
        std::string second_address;
        bool second_pending;
        std::size_t rows;
    };
    const std::vector<Case> cases = {
        {"again on the same server", true, "203.0.113.10", true, 1},
        {"on a second server of the same name and address", false, "203.0.113.10", true, 1},
        {"on a server of the same name at another address", false, "203.0.113.99", true, 2},
        {"confirmed by the user", true, "203.0.113.10", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        run("DELETE FROM operational_inventory");
        const std::int64_t web = add_server("web-01", "203.0.113.10");
        const std::int64_t twin = add_server("web-01", c.second_address);
        const std::int64_t first = service(web, "203.0.113.10", true);
        const std::int64_t second =
            service(c.second_on_the_first_server ? web : twin, c.second_address, c.second_pending);
        const std::vector<DueRow> listed = rows();
        ASSERT_EQ(listed.size(), c.rows);
        if (c.rows == 1) {
            EXPECT_EQ(listed[0].record_id, first);
            EXPECT_EQ(listed[0].alike_entries, 1);
        } else {
            EXPECT_EQ(listed[0].alike_entries + listed[1].alike_entries, 0);
            EXPECT_NE(listed[0].record_id, listed[1].record_id);
            EXPECT_TRUE(listed[0].record_id == second || listed[1].record_id == second);
        }
    }
}

} // namespace
} // namespace norva
