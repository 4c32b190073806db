/*
 * Turns an import's column mapping into text kept in the store's settings under a key made from
 * the header row, and turns it back when the same headers turn up again. Remembering checks the
 * width, encodes one line per column and saves the joined lines. Recalling builds the same key,
 * splits the text and decodes it line by line, giving up on the whole mapping when a line cannot
 * be read. Server targets are kept as words, site targets as numbers.
 */
#include "import/remembered_mappings.hpp"

#include "base/text.hpp"
#include "db/settings.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;

// A kept mapping is one line per column: a fixed kind's word, "existing <id>" or "new <name>",
// with '%', CR and LF in a name written as %25, %0D and %0A.
constexpr std::array<std::pair<std::string_view, Kind>, 8> kKindWords{{
    {"skip", Kind::Skip},
    {"name", Kind::Name},
    {"tags", Kind::Tags},
    {"ip", Kind::IpAddress},
    {"ports", Kind::Ports},
    {"environment", Kind::Environment},
    {"status", Kind::StatusField},
    {"purpose", Kind::Purpose},
}};
// The trailing space belongs to the prefix: decoding cuts off exactly this many characters, and
// what remains is the id or the escaped name.
constexpr std::string_view kExisting = "existing ";
constexpr std::string_view kNew = "new ";

// Headers { " Name ", "IP" } give the prefix followed by "name", the separator 0x1F and "ip". The
// separator keeps { "ab", "c" } apart from { "a", "bc" }, and column order counts.
std::string header_row_key(std::string_view prefix, const std::vector<std::string>& headers) {
    std::string key(prefix);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i > 0)
            key.push_back('\x1f');
        key += text::unicode_lower(text::trim(headers[i]));
    }
    return key;
}

// A raw LF would split one column's line in two when the text is read back. '%' is escaped too, so
// a name that already holds "%0A" is written as "%250A" and comes back unchanged.
std::string escape_name(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out.push_back(c);
    }
    return out;
}

std::optional<std::string> unescape_name(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // After a '%' at the very end this is an empty view, since substr accepts a start equal to
        // the size. A cut-off code therefore matches nothing and the name is rejected.
        const std::string_view code = text.substr(i + 1, 2);
        if (code == "25")
            out.push_back('%');
        else if (code == "0D")
            out.push_back('\r');
        else if (code == "0A")
            out.push_back('\n');
        else
            return std::nullopt;
        // Skips the two code characters; the loop's own increment steps past the '%'.
        i += 2;
    }
    return out;
}

std::string encode_target(const ServerImportTarget& target) {
    if (target.kind == Kind::Existing)
        return std::string(kExisting) + std::to_string(target.column_id);
    if (target.kind == Kind::New)
        return std::string(kNew) + escape_name(target.column_name);
    for (const auto& [word, kind] : kKindWords)
        if (kind == target.kind)
            return std::string(word);
    // A kind without a word in the table still yields a line, so the line count keeps matching the
    // column count.
    return "skip";
}

// Fixed words must match the whole line, while the two prefixes carry a payload: "existing 12"
// becomes the column with id 12.
std::optional<ServerImportTarget> decode_target(std::string_view line) {
    for (const auto& [word, kind] : kKindWords)
        if (line == word)
            return ServerImportTarget{kind, 0, {}};
    if (line.starts_with(kExisting)) {
        long long id = 0;
        if (!text::parse_int64(line.substr(kExisting.size()), id))
            return std::nullopt;
        return ServerImportTarget::existing(id);
    }
    if (line.starts_with(kNew)) {
        auto name = unescape_name(line.substr(kNew.size()));
        if (!name)
            return std::nullopt;
        return ServerImportTarget::new_column(std::move(*name));
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> recall_lines(Store& store, const std::string& key,
                                                     std::size_t width) {
    auto kept = read_setting_text(store, key);
    if (!kept)
        return std::nullopt;
    std::vector<std::string> lines = text::split(*kept, '\n');
    // Callers match lines to columns by position, so text with more or fewer lines than the header
    // row is dropped whole.
    if (lines.size() != width)
        return std::nullopt;
    return lines;
}

Status width_mismatch() {
    return fail(invalid("Every source column needs a mapping"));
}

} // namespace

std::string server_mapping_key(const std::vector<std::string>& headers) {
    return header_row_key("import_mapping_servers:", headers);
}

std::string site_mapping_key(const std::vector<std::string>& headers) {
    return header_row_key("import_mapping_sites:", headers);
}

Status remember_server_mapping(Store& store, const std::vector<std::string>& headers,
                               const std::vector<ServerImportTarget>& mapping) {
    // Checked before anything is saved, so a refused mapping leaves the one kept earlier in place.
    if (mapping.size() != headers.size())
        return width_mismatch();
    std::vector<std::string> lines;
    for (const auto& target : mapping)
        lines.push_back(encode_target(target));
    return save_setting_text(store, server_mapping_key(headers), text::join(lines, "\n"));
}

Status remember_site_mapping(Store& store, const std::vector<std::string>& headers,
                             const std::vector<SiteImportTarget>& mapping) {
    if (mapping.size() != headers.size())
        return width_mismatch();
    std::vector<std::string> lines;
    // The enum's number is what gets stored, so renumbering SiteImportTarget would change the
    // meaning of mappings already kept.
    for (SiteImportTarget target : mapping)
        lines.push_back(std::to_string(static_cast<int>(target)));
    return save_setting_text(store, site_mapping_key(headers), text::join(lines, "\n"));
}

std::optional<std::vector<ServerImportTarget>>
recall_server_mapping(Store& store, const std::vector<std::string>& headers,
                      const std::vector<CustomColumn>& columns) {
    auto lines = recall_lines(store, server_mapping_key(headers), headers.size());
    if (!lines)
        return std::nullopt;
    std::vector<ServerImportTarget> mapping;
    for (const std::string& line : *lines) {
        auto target = decode_target(line);
        if (!target)
            return std::nullopt;
        // Only this entry is reset when its column is gone; the other columns keep their targets.
        // New targets are not compared with the columns here.
        if (target->kind == Kind::Existing &&
            std::ranges::none_of(columns,
                                 [&](const CustomColumn& c) { return c.id == target->column_id; }))
            target = ServerImportTarget{};
        mapping.push_back(std::move(*target));
    }
    return mapping;
}

std::optional<std::vector<SiteImportTarget>>
recall_site_mapping(Store& store, const std::vector<std::string>& headers) {
    auto lines = recall_lines(store, site_mapping_key(headers), headers.size());
    if (!lines)
        return std::nullopt;
    std::vector<SiteImportTarget> mapping;
    for (const std::string& line : *lines) {
        long long place = 0;
        // The range is checked before the cast, with Tags as the highest number accepted. An
        // enumerator placed after Tags would make recall discard the mapping unless this bound
        // moves with it.
        if (!text::parse_int64(line, place) || place < 0 ||
            place > static_cast<long long>(SiteImportTarget::Tags))
            return std::nullopt;
        mapping.push_back(static_cast<SiteImportTarget>(place));
    }
    return mapping;
}

} // namespace norva
