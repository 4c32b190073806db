#include "base/record_names.hpp"

#include "base/text.hpp"

#include <unordered_map>

namespace norva {

namespace {

/// The form two names are compared in: what the user would read as the same name. Names are
/// mostly plain ASCII, whose lower case needs no decoding; a list holds thousands.
std::string name_key(std::string_view name) {
    if (text::is_ascii(name)) {
        const auto first = name.find_first_not_of(" \t\n\v\f\r");
        if (first == std::string_view::npos)
            return {};
        return text::ascii_lower(
            name.substr(first, name.find_last_not_of(" \t\n\v\f\r") + 1 - first));
    }
    return text::unicode_lower(text::trim(name));
}

} // namespace

std::string name_with_detail(std::string_view name, std::string_view detail) {
    std::string label(name);
    if (!text::is_blank(detail) && text::trim(detail) != text::trim(name))
        label.append(" \u00B7 ").append(detail);
    return label;
}

std::vector<std::string> distinct_record_labels(std::span<const NamedRecord> records) {
    std::vector<std::string> keys;
    keys.reserve(records.size());
    std::unordered_map<std::string_view, std::size_t> bearers;
    bearers.reserve(records.size());
    for (const NamedRecord& record : records)
        keys.push_back(name_key(record.name));
    for (const std::string& key : keys)
        ++bearers[key];

    std::vector<std::string> labels;
    labels.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        labels.push_back(bearers[keys[i]] > 1 ? name_with_detail(records[i].name, records[i].detail)
                                              : std::string(records[i].name));
    return labels;
}

} // namespace norva
