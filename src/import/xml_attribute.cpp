/*
 * Copies attribute values out of the text of a start tag and expands entity references on the way.
 * The lookup cuts out the raw value between its quotes and passes it to the appender with numeric
 * references switched off, so "&#233;" in an attribute stays as written.
 */
#include "import/xml_attribute.hpp"

#include "base/text.hpp"

#include <cstdint>
#include <utility>

namespace norva {

std::string xml_attribute(std::string_view tag, std::string_view name) {
    // The leading space stops a match on the tail of a longer name: "id" is not found in `
    // rid="7"`.
    std::string key = " " + std::string(name) + "=";
    auto at = tag.find(key);
    // The second test keeps the read of the quote in bounds when the tag ends right after "=".
    if (at == std::string_view::npos || at + key.size() >= tag.size())
        return {};
    char quote = tag[at + key.size()];
    auto start = at + key.size() + 1;
    auto end = tag.find(quote, start);
    if (end == std::string_view::npos)
        return {};
    std::string out;
    append_xml_text(out, tag.substr(start, end - start), false);
    return out;
}

void append_xml_text(std::string& out, std::string_view data, bool character_references) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '&') {
            out.push_back(data[i]);
            continue;
        }
        const std::string_view rest = data.substr(i);
        bool expanded = false;
        for (auto [entity, c] : kEntities) {
            if (rest.starts_with(entity)) {
                out.push_back(c);
                // The loop's own step covers the last byte. Output is not scanned again, so
                // "&amp;lt;" becomes "&lt;" and not "<".
                i += entity.size() - 1;
                expanded = true;
                break;
            }
        }
        if (!expanded && character_references && rest.starts_with("&#")) {
            const auto end = rest.find(';');
            const bool hex = rest.size() > 2 && (rest[2] == 'x' || rest[2] == 'X');
            std::uint32_t code = 0;
            // At least one digit is needed: `end` is 2 for "&#;" and 3 for "&#x;", so both stay as
            // written.
            bool digits = end != std::string_view::npos && end > (hex ? 3u : 2u) && end <= 12;
            for (std::size_t k = hex ? 3 : 2; digits && k < end; ++k) {
                const char d = rest[k];
                const int value = d >= '0' && d <= '9'          ? d - '0'
                                  : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                  : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                                : -1;
                if (value < 0)
                    digits = false;
                else
                    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
            }
            // Zero, surrogates and values past the Unicode range stay as written. "&#xE9;" gives
            // 14 * 16 + 9 = 233 and passes.
            if (digits && code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                text::append_utf8(out, static_cast<char32_t>(code));
                i += end;
                expanded = true;
            }
        }
        // The rest of an unexpanded reference follows as plain characters on later passes.
        if (!expanded)
            out.push_back('&');
    }
}

} // namespace norva
