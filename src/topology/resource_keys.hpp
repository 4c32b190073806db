#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

/// Resources of the Relationships page by type and id, and their text keys ("domain:7") as
/// the page's selection and key lists hold them.
namespace norva {

/// The four kinds of resource that links join, in the order the Connections map groups them.
enum class ResourceType : std::uint8_t { Business, Domain, Server, Service };

/// The stored word of a type (`business`, `domain`, `server`, `service`).
[[nodiscard]] std::string_view resource_type_word(ResourceType type);
/// The type of a stored word; nothing for any other text (compared exactly).
[[nodiscard]] std::optional<ResourceType> resource_type_from_word(std::string_view word);

/// One resource: its type and its id in its own table.
struct ResourceRef {
    ResourceType type = ResourceType::Business;
    std::int64_t id = 0;

    auto operator<=>(const ResourceRef&) const = default;
};

struct ResourceRefHash {
    [[nodiscard]] std::size_t operator()(const ResourceRef& r) const noexcept {
        return std::hash<std::int64_t>{}(r.id) * 4 + static_cast<std::size_t>(r.type);
    }
};

/// The relation words of links, in their fixed order (the link editor's choice order).
enum class LinkRelation : std::uint8_t {
    Owns,
    Contains,
    ResolvesTo,
    HostedOn,
    OriginOn,
    DependsOn,
    ReplicatesTo,
    FailsOverTo,
    BalancesTo,
    RelatedTo,
};

/// The stored word of a relation (`owns`, `hosted_on`, ...).
[[nodiscard]] std::string_view link_relation_word(LinkRelation relation);
/// The relation of a stored word; nothing for any other text (compared exactly).
[[nodiscard]] std::optional<LinkRelation> link_relation_from_word(std::string_view word);

/// The key of a resource: the type word, a colon and the decimal id.
[[nodiscard]] std::string format_resource_key(std::string_view type_word, std::int64_t id);
[[nodiscard]] std::string format_resource_key(const ResourceRef& ref);

/// The resource a key names, when the key is exactly what `format_resource_key` writes for it
/// ("domain:07" or " domain:7" name nothing, as no resource has such a key).
[[nodiscard]] std::optional<ResourceRef> parse_resource_key(std::string_view key);

/// The ordered set of the lines of a newline-separated text: a carriage return at the end of a
/// line is dropped, empty lines are skipped, duplicates merge, nothing is trimmed.
[[nodiscard]] std::set<std::string> key_list_from_text(std::string_view text);

} // namespace norva
