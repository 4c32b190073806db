/*
 * Turns resource types, link relations and resource references into their stored words and text
 * keys, and back again. Parsing a key ends by formatting the result again and comparing, so each
 * resource has exactly one accepted key. Text that matches nothing comes back as an empty
 * optional, and no state is kept between calls. Key lists are split into lines without checking
 * that a line is a valid key.
 */
#include "topology/resource_keys.hpp"

#include <array>
#include <charconv>

namespace norva {

namespace {

// The index of a word is the numeric value of its LinkRelation, so this table and the enum must
// keep the same order: "hosted_on" at index 3 is HostedOn. Both lookups below cast between the
// two.
constexpr std::array<std::string_view, 10> kRelationWords{
    "owns",       "contains",      "resolves_to",   "hosted_on",   "origin_on",
    "depends_on", "replicates_to", "fails_over_to", "balances_to", "related_to"};

} // namespace

std::string_view link_relation_word(LinkRelation relation) {
    return kRelationWords[static_cast<std::size_t>(relation)];
}

std::optional<LinkRelation> link_relation_from_word(std::string_view word) {
    for (std::size_t i = 0; i < kRelationWords.size(); ++i)
        if (kRelationWords[i] == word)
            return static_cast<LinkRelation>(i);
    return std::nullopt;
}

std::string_view resource_type_word(ResourceType type) {
    switch (type) {
    case ResourceType::Business:
        return "business";
    case ResourceType::Domain:
        return "domain";
    case ResourceType::Server:
        return "server";
    case ResourceType::Service:
        return "service";
    }
    // Reached only by a value outside the four enumerators, since each of them returns above.
    return "service";
}

std::optional<ResourceType> resource_type_from_word(std::string_view word) {
    if (word == "business")
        return ResourceType::Business;
    if (word == "domain")
        return ResourceType::Domain;
    if (word == "server")
        return ResourceType::Server;
    if (word == "service")
        return ResourceType::Service;
    return std::nullopt;
}

std::string format_resource_key(std::string_view type_word, std::int64_t id) {
    std::string key(type_word);
    key += ':';
    key += std::to_string(id);
    return key;
}

std::string format_resource_key(const ResourceRef& ref) {
    return format_resource_key(resource_type_word(ref.type), ref.id);
}

std::optional<ResourceRef> parse_resource_key(std::string_view key) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto type = resource_type_from_word(key.substr(0, colon));
    if (!type)
        return std::nullopt;
    // Taken from the first colon on, so "server:1:2" leaves "1:2", where the number ends early and
    // the key is refused.
    const std::string_view digits = key.substr(colon + 1);
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // An empty number or one beyond 64 bits sets the error code; "12x" parses as 12 but stops
    // before the end of the text.
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    // Only the canonical spelling names a resource: keys are compared as texts.
    ResourceRef ref{*type, id};
    if (format_resource_key(ref) != key)
        return std::nullopt;
    return ref;
}

std::set<std::string> key_list_from_text(std::string_view text) {
    std::set<std::string> lines;
    std::size_t start = 0;
    // The bound includes the end of the text: "a\n" gives one more pass with an empty line, which
    // is skipped. The last line sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Removed before the empty test, so a line holding only a carriage return is skipped too.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.emplace(line);
        start = end + 1;
    }
    return lines;
}

} // namespace norva
