#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// How the window names a record where names alone may not tell records apart: an import can
/// bring two servers both called "web-01", and a list that shows only their names offers the
/// user two choices that look the same.
namespace norva {

/// A record as a list names it: its name and the detail that tells it from a namesake (a
/// server's address).
struct NamedRecord {
    std::string_view name;
    std::string_view detail;
};

/// "<name> · <detail>"; the name alone when the detail is blank or is the name itself, since
/// it would then add nothing.
[[nodiscard]] std::string name_with_detail(std::string_view name, std::string_view detail);

/// The label of each record, in order: its name where no other record of `records` bears the
/// same one, else `name_with_detail`. Names count as the same when they differ only in case or
/// in spaces around them, as the user reads them. Only the records given count: a list that
/// leaves out hidden records leaves their namesakes their plain names.
[[nodiscard]] std::vector<std::string> distinct_record_labels(std::span<const NamedRecord> records);

} // namespace norva
