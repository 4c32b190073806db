/*
 * Finds one attribute in a tag by plain text search and decodes its value in a single pass.
 */
#include "storage/import/xml_attribute.hpp"

#include <utility>

namespace norva {

std::string xml_attribute(std::string_view tag, std::string_view name) {
    // The leading space stops "id" from matching the end of "r:id".
    std::string key = " " + std::string(name) + "=";
    auto at = tag.find(key);
    if (at == std::string_view::npos || at + key.size() >= tag.size())
        return {};
    char quote = tag[at + key.size()];
    auto start = at + key.size() + 1;
    auto end = tag.find(quote, start);
    if (end == std::string_view::npos)
        return {};
    std::string_view value = tag.substr(start, end - start);
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        bool expanded = false;
        if (value[i] == '&') {
            for (auto [entity, c] : kEntities) {
                if (value.substr(i).starts_with(entity)) {
                    out.push_back(c);
                    // Stops on the entity's last character, since the loop steps once more.
                    // Decoded output is not scanned again, so "&amp;lt;" becomes "&lt;" and not
                    // "<".
                    i += entity.size() - 1;
                    expanded = true;
                    break;
                }
            }
        }
        if (!expanded)
            out.push_back(value[i]);
    }
    return out;
}

} // namespace norva
