#include "due/due_list.hpp"

#include "base/text.hpp"
#include "inventory/inventory.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

namespace norva {

namespace {

std::optional<int> read_number(std::string_view digits) {
    int value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [last, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || last != end || digits.empty() ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return value;
}

/// A row for a date `due` days after the stored day `stored` (0 for the day itself); a stored
/// text that does not read gives a row without days, showing that text.
DueRow dated_row(DueReason reason, DueRecordKind kind, std::int64_t id, std::string name,
                 std::string what, std::string_view stored, std::int64_t due,
                 std::chrono::sys_days today) {
    DueRow row{reason, kind, id, std::move(name), std::move(what), std::string(stored), {}};
    if (const auto day = read_due_date(stored)) {
        const std::chrono::sys_days on = *day + std::chrono::days(due);
        row.date = format_due_date(on);
        row.days_left = (on - today).count();
    }
    return row;
}

/// Listed when its date does not read, or falls within `window` days from today (past ones
/// included).
bool within(const DueRow& row, std::int64_t window) {
    return !row.days_left || *row.days_left <= window;
}

/// Listed only when its date reads and falls within `window` days from today (past ones
/// included): a due text that names no day is a note of the item's, not a date.
bool dated_within(const DueRow& row, std::int64_t window) {
    return row.days_left && *row.days_left <= window;
}

Result<std::unordered_map<std::int64_t, std::string>> read_unverified_creation(sql::Db& db) {
    NORVA_TRY(auto stmt, db.prepare("SELECT id, created_at FROM operational_inventory "
                                    "WHERE verified_at IS NULL AND hidden = 0"));
    std::unordered_map<std::int64_t, std::string> created;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            return created;
        created.emplace(stmt.int64(0), stmt.text(1));
    }
}

/// What makes two pending services the same one made twice: everything an import gives a
/// pending service it makes for a server's port. Two rows of one machine in an import file
/// (the same name and address) make two servers, each with its services: alike to the last
/// word, they are one thing to confirm.
using PendingServiceKey =
    std::tuple<std::int32_t, std::string, std::string, std::string, std::string, std::string>;

PendingServiceKey pending_service_key(const InventoryEntry& entry) {
    return {entry.kind,
            entry.details.name,
            text::trim(entry.details.address),
            text::trim(entry.details.ports),
            text::trim(entry.details.protocol),
            text::trim(entry.details.transport)};
}

Status add_inventory_rows(Store& store, std::chrono::sys_days today, std::vector<DueRow>& rows) {
    NORVA_TRY(const std::vector<InventoryEntry> entries, list_inventory(store));
    NORVA_TRY(const auto created, read_unverified_creation(store.db()));
    // The row of each pending service never verified, by what it is: one made again for the
    // same port of the same machine is the same service, counted on its first one's row.
    std::map<PendingServiceKey, std::size_t> pending_rows;
    for (const InventoryEntry& entry : entries) {
        if (entry.hidden)
            continue;
        const bool domain = entry.kind == 1;
        const DueRecordKind kind = domain ? DueRecordKind::Domain : DueRecordKind::Service;
        if (domain && !text::is_blank(entry.details.expires)) {
            DueRow row =
                dated_row(DueReason::DomainExpiry, kind, entry.id, entry.details.name,
                          "Domain registration ends", text::trim(entry.details.expires), 0, today);
            if (within(row, kDomainExpiryWindowDays))
                rows.push_back(std::move(row));
        }
        if (entry.verified_at) {
            DueRow row =
                dated_row(DueReason::EntryVerification, kind, entry.id, entry.details.name,
                          "Verification due", *entry.verified_at, kVerificationIntervalDays, today);
            if (within(row, 0))
                rows.push_back(std::move(row));
            continue;
        }
        // Never confirmed, it is due from the day it was made, and late once the interval has
        // passed since then without a check.
        std::string_view made;
        if (const auto found = created.find(entry.id); found != created.end())
            made = found->second;
        DueRow row = dated_row(DueReason::NeverVerified, kind, entry.id, entry.details.name,
                               "Never verified", made, kVerificationIntervalDays, today);
        if (row.days_left && *row.days_left > 0) {
            row.date = format_due_date(today);
            row.days_left = 0;
        }
        if (entry.details.pending_confirmation) {
            const auto [place, first] =
                pending_rows.try_emplace(pending_service_key(entry), rows.size());
            if (!first) {
                DueRow& alike = rows[place->second];
                ++alike.alike_entries;
                // The row opens the oldest of them, whatever order they were listed in.
                if (entry.id < alike.record_id) {
                    row.alike_entries = alike.alike_entries;
                    alike = std::move(row);
                }
                continue;
            }
        }
        rows.push_back(std::move(row));
    }
    return {};
}

Status add_work_rows(sql::Db& db, std::chrono::sys_days today, std::vector<DueRow>& rows) {
    NORVA_TRY(auto stmt, db.prepare("SELECT id, title, due_at FROM work_items "
                                    "WHERE archived_at IS NULL AND status NOT IN "
                                    "('done', 'cancelled') AND trim(due_at) <> ''"));
    for (;;) {
        NORVA_TRY(const bool found, stmt.step());
        if (!found)
            return {};
        DueRow row = dated_row(DueReason::WorkItem, DueRecordKind::WorkItem, stmt.int64(0),
                               stmt.text(1), "Work item due", text::trim(stmt.text(2)), 0, today);
        if (dated_within(row, kWorkItemWindowDays))
            rows.push_back(std::move(row));
    }
}

} // namespace

std::string due_days_text(const std::optional<std::int64_t>& days_left) {
    if (!days_left)
        return "date not readable";
    const std::int64_t days = *days_left;
    if (days == 0)
        return "due today";
    const std::int64_t count = days < 0 ? -days : days;
    std::string span = std::to_string(count) + (count == 1 ? " day" : " days");
    return days < 0 ? "overdue by " + span : span + " left";
}

std::string format_due_date(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd(day);
    char text[16];
    const auto written =
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return std::string(text, static_cast<std::size_t>(std::max(written, 0)));
}

std::optional<std::chrono::sys_days> read_due_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    if (text.size() > 10 && text[10] != ' ' && text[10] != 'T')
        return std::nullopt;
    const auto year = read_number(text.substr(0, 4));
    const auto month = read_number(text.substr(5, 2));
    const auto day = read_number(text.substr(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date);
}

Result<std::vector<DueRow>> list_due(Store& store, std::chrono::sys_days today) {
    std::vector<DueRow> rows;
    NORVA_CHECK(add_inventory_rows(store, today, rows));
    NORVA_CHECK(add_work_rows(store.db(), today, rows));
    const auto key = [](const DueRow& row) {
        return std::make_tuple(is_never_verified(row), !row.days_left.has_value(),
                               row.days_left.value_or(0), row.reason, text::unicode_lower(row.name),
                               row.record_id);
    };
    std::ranges::sort(rows, [&key](const DueRow& a, const DueRow& b) { return key(a) < key(b); });
    return rows;
}

bool is_never_verified(const DueRow& row) {
    return row.reason == DueReason::NeverVerified;
}

bool is_overdue(const DueRow& row) {
    return row.days_left && *row.days_left < 0;
}

std::int64_t count_overdue(const std::vector<DueRow>& rows) {
    return std::ranges::count_if(rows, is_overdue);
}

} // namespace norva
