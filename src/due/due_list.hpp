#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What falls due across the workspace: domain registrations that end within 90 days or have
/// ended, entries whose 90-day verification is due or overdue and open work items due within
/// 14 days or past their date, nearest first; then the entries never verified, gathered after
/// them so that a large import's new entries never push a real date out of sight. Hidden
/// entries and archived or finished work are left out. A stored date of a registration or a check
/// that does not read as one is listed as such, never dropped; a work item's due text that names no
/// day ("next quarter") is no due date and lists nothing.
namespace norva {

/// Why a row is listed.
enum class DueReason : std::uint8_t {
    DomainExpiry,      ///< a domain's registration ends
    EntryVerification, ///< an entry was last confirmed 90 days ago or more
    WorkItem,          ///< a work item's due date
    NeverVerified,     ///< an entry was never confirmed since it was made
};

/// Where a row's record lives.
enum class DueRecordKind : std::uint8_t {
    Service, ///< an inventory entry of kind 0
    Domain,  ///< an inventory entry of kind 1
    WorkItem,
};

/// How far ahead each kind of date is listed.
inline constexpr std::int64_t kDomainExpiryWindowDays = 90;
inline constexpr std::int64_t kWorkItemWindowDays = 14;
/// An entry is due for verification this many days after it was last confirmed. One never
/// confirmed is due at once, and late this many days after it was made.
inline constexpr std::int64_t kVerificationIntervalDays = 90;

struct DueRow {
    DueReason reason = DueReason::WorkItem;
    DueRecordKind record_kind = DueRecordKind::WorkItem;
    std::int64_t record_id = 0;
    std::string name; ///< the record's display name
    /// "Domain registration ends", "Verification due", "Never verified", "Work item due"
    std::string what;
    /// The day it falls due as "YYYY-MM-DD"; for a date that does not read, the stored text.
    std::string date;
    /// Days from today to the date, negative when past; none when the date does not read.
    std::optional<std::int64_t> days_left;
    /// More entries than `record_id` that the row stands for: pending services never verified
    /// and alike in every respect (name, address, ports, protocol and transport), as an import
    /// makes them for one machine listed twice. The row opens the first of them.
    std::int64_t alike_entries = 0;

    bool operator==(const DueRow&) const = default;
};

/// "3 days left", "1 day left", "due today", "overdue by 1 day", "overdue by 4 days", or
/// "date not readable".
[[nodiscard]] std::string due_days_text(const std::optional<std::int64_t>& days_left);

/// The day a stored date names: "YYYY-MM-DD", alone or followed by a time after a blank or a
/// 'T' ("2026-12-01 09:30", "2026-12-01T09:30:00Z"); none for anything else or a day that does
/// not exist.
[[nodiscard]] std::optional<std::chrono::sys_days> read_due_date(std::string_view text);

/// The day as "YYYY-MM-DD".
[[nodiscard]] std::string format_due_date(std::chrono::sys_days day);

/// Every due row as of `today`: the dated rows nearest date first (the most overdue at the
/// top), then by reason, name without regard to case and id; then those whose date does not
/// read; then the entries never verified, in the same order among themselves. Pending services
/// never verified that are alike (see `DueRow::alike_entries`) are one row.
[[nodiscard]] Result<std::vector<DueRow>> list_due(Store& store, std::chrono::sys_days today);

/// Whether the row is one of the entries never verified, which come after every dated row.
[[nodiscard]] bool is_never_verified(const DueRow& row);

/// Whether the row's date has passed: a row due today is not late yet, and one whose date does
/// not read is never late.
[[nodiscard]] bool is_overdue(const DueRow& row);

/// The rows whose date has passed.
[[nodiscard]] std::int64_t count_overdue(const std::vector<DueRow>& rows);

} // namespace norva
