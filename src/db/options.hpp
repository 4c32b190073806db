#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva {

/// One managed environment or status choice of servers and sites.
struct ResourceOption {
    std::int64_t id = 0;
    std::string kind;     ///< "environment" or "status"
    std::string label;    ///< 1 to 64 characters, unique per kind without regard to ASCII case
    std::string semantic; ///< "healthy", "attention", "inactive", "planned" or "neutral"
    std::string color;    ///< one of the seven colour words
    bool is_default = false;
    bool hidden = false;

    bool operator==(const ResourceOption&) const = default;
};

/// An active project with its plan (or the plan defaults when it has none).
struct ProjectPlan {
    std::int64_t id = 0;
    std::string name;
    std::string description;
    std::string start_at;
    std::string priority = "P2";
    std::string launch_at;

    bool operator==(const ProjectPlan&) const = default;
};

/// An active operation.
struct OperationRecord {
    std::int64_t id = 0;
    std::string name;
    std::string publish_at;
    std::string media;
    std::string channel;

    bool operator==(const OperationRecord&) const = default;
};

/// Longest label of an environment, status or tag choice.
inline constexpr std::size_t kOptionLabelMax = 64;
/// Longest label of a priority or media value.
inline constexpr std::size_t kValueLabelMax = 48;

/// The choices of `kind` ("environment" or "status", exactly) by position, then id; with
/// `include_hidden` the hidden ones follow the visible ones. Another kind fails with
/// `InvalidImport` "Unknown option kind".
[[nodiscard]] Result<std::vector<ResourceOption>>
list_resource_options(Store& store, std::string_view kind, bool include_hidden);

/// Create (no id) or update a choice and give its id. The label is trimmed and must hold 1 to
/// 64 characters (`Validation`); kind, semantic and colour must be known words (`InvalidImport`).
/// A changed label (beyond ASCII case) is carried over to every server and site that used the
/// old one; `make_default` makes it the kind's only default and unhides it. One transaction:
/// a failure changes nothing: a label taken already is `Conflict` naming it ("An environment
/// named Prod already exists"), an unknown id `Database`.
[[nodiscard]] Result<std::int64_t>
save_resource_option(Store& store, std::optional<std::int64_t> id, std::string_view kind,
                     std::string_view label, std::string_view semantic, std::string_view color,
                     bool make_default);

/// Create (no id) or update a tag suggestion and unhide it; gives the new or the given id.
/// Refuses a bad label (`Validation`) or colour (`InvalidImport` "Unknown color token"); a
/// label taken already is `Conflict` "A tag named <label> already exists".
[[nodiscard]] Result<std::int64_t> save_managed_tag(Store& store, std::optional<std::int64_t> id,
                                                    std::string_view label, std::string_view color);

/// The priority values as (label, colour), by position, then id.
[[nodiscard]] Result<std::vector<std::pair<std::string, std::string>>>
list_priority_options(Store& store);
/// Append a priority value; label 1 to 48 characters after trimming, colour trimmed. A label
/// that exists already (in any case) is `Conflict`.
[[nodiscard]] Status add_priority_option(Store& store, std::string_view label,
                                         std::string_view color);
/// Delete the priority value of this label (any ASCII case), unless it is the last one.
[[nodiscard]] Status delete_priority_option(Store& store, std::string_view label);

/// The media values by position, then id.
[[nodiscard]] Result<std::vector<std::string>> list_media_options(Store& store);
/// Append a media value; label 1 to 48 characters after trimming; an existing label is
/// `Conflict`.
[[nodiscard]] Status add_media_option(Store& store, std::string_view label);
/// Delete the media value of this label (any ASCII case), unless it is the last one.
[[nodiscard]] Status delete_media_option(Store& store, std::string_view label);

/// The active projects with their plans, by position, then id.
[[nodiscard]] Result<std::vector<ProjectPlan>> list_project_plans(Store& store);
/// The active operations, by position, then id.
[[nodiscard]] Result<std::vector<OperationRecord>> list_operations(Store& store);

} // namespace norva
