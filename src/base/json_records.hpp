#pragma once

#include "base/app_error.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace norva {

/// The descriptive data of a service or domain, stored as JSON in `operational_inventory.data`.
/// Field order is the stored key order.
struct Details {
    std::string name;
    std::string address;
    std::string version;
    std::string ports;
    std::string parent;
    std::string registrar;
    std::string registered;
    std::string expires;
    std::string cdn;
    std::string business;
    std::string tags;
    std::string notes;
    std::string protocol;
    std::string transport;
    bool pending_confirmation = false;

    bool operator==(const Details&) const = default;
};

/// A resource's responsibility data, stored as JSON in `asset_context.data`.
struct AssetContext {
    std::string owner;
    std::string backup_contact;
    std::string environment;
    std::string documentation;
    std::int32_t documentation_state = 0;
    std::string source;

    bool operator==(const AssetContext&) const = default;
};

/// Compact JSON in the fixed key order; never fails.
[[nodiscard]] std::string serialize_details(const Details& details);
[[nodiscard]] std::string serialize_asset_context(const AssetContext& context);
/// Compact JSON arrays (the settings lists).
[[nodiscard]] std::string serialize_bool_list(const std::vector<bool>& items);
[[nodiscard]] std::string serialize_number_list(const std::vector<float>& items);
/// Record ids as a JSON array ("[4,7]"), the form SQL statements bind and read with json_each.
[[nodiscard]] std::string serialize_id_list(std::span<const std::int64_t> ids);

/// Strict readers: exactly one value of the expected shape, unknown or repeated keys refused.
/// Failures are `AppError` `Json`.
[[nodiscard]] Result<Details> parse_details(std::string_view text);
[[nodiscard]] Result<AssetContext> parse_asset_context(std::string_view text);
[[nodiscard]] Result<std::vector<bool>> parse_bool_list(std::string_view text);
[[nodiscard]] Result<std::vector<float>> parse_number_list(std::string_view text);

} // namespace norva
