#include "workbook/workbook_relationships.hpp"

#include "workbook/xml_reader.hpp"

namespace norva {
namespace {

class RelationshipsHandler final : public XmlHandler {
  public:
    void start_element(std::string_view, std::string_view name,
                       const XmlAttributes& attributes) override {
        if (name != "Relationship")
            return;
        relationships.push_back({std::string(attributes.get({}, "Id")),
                                 std::string(attributes.get({}, "Type")),
                                 std::string(attributes.get({}, "Target")),
                                 attributes.get({}, "TargetMode") == "External"});
    }
    void end_element(std::string_view, std::string_view) override {}
    void characters(std::string_view) override {}

    std::vector<PartRelationship> relationships;
};

} // namespace

ImportResult<std::vector<PartRelationship>> parse_relationships(std::string_view xml) {
    RelationshipsHandler handler;
    if (auto parsed = parse_xml(xml, handler); !parsed)
        return std::unexpected(parsed.error());
    return std::move(handler.relationships);
}

std::string relationship_part_name(std::string_view source_folder, std::string_view target) {
    std::string joined;
    if (target.starts_with('/'))
        joined = target.substr(1);
    else
        joined = std::string(source_folder) + std::string(target);
    // Resolve the steps one folder at a time.
    std::vector<std::string_view> steps;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
            continue;
        }
        steps.push_back(step);
    }
    std::string name;
    for (const std::string_view step : steps) {
        if (!name.empty())
            name += '/';
        name += step;
    }
    return name;
}

std::optional<std::string> workbook_relationship_part(std::string_view rels,
                                                      const std::string& id) {
    auto relationships = parse_relationships(rels);
    if (!relationships)
        return std::nullopt;
    for (const PartRelationship& relationship : *relationships)
        if (relationship.id == id)
            return relationship.target.empty() || relationship.external
                       ? std::nullopt
                       : std::optional(relationship_part_name("xl/", relationship.target));
    return std::nullopt;
}

} // namespace norva
