/*
 * Proposes a place in the server choice list for a source column's header, and builds the labels
 * of the server and site lists. A place is a plain index counted through the fixed entries, the
 * existing columns, the suggested fields and the final "New custom column". Matching and listing
 * compute these offsets separately, so both must get the same columns in the same order, and a
 * change to one layout must be made in the other.
 */
#include "import/import_targets.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;

// The fixed entries of the server choice list, in list order (Tags last, unlike the kinds).
constexpr std::array<std::pair<const char*, Kind>, kServerChoiceFixedCount> kFixedChoices{{
    {"Skip", Kind::Skip},
    {"Name", Kind::Name},
    {"IP Address", Kind::IpAddress},
    {"Ports", Kind::Ports},
    {"Environment", Kind::Environment},
    {"Status", Kind::StatusField},
    {"Purpose", Kind::Purpose},
    {"Tags", Kind::Tags},
}};

struct Alias {
    // Index into `kFixedChoices`, so reordering that table means renumbering the aliases.
    std::size_t place;
    // Names in the form `normalize_import_header` gives; slots left over are empty views.
    std::array<std::string_view, 6> names;
};

constexpr std::array<Alias, 7> kAliases{{
    {1, {"name", "title", "hostname", "servername"}},
    {2, {"ip", "address", "ipaddress", "serverip", "publicip", "privateip"}},
    {3, {"port", "ports", "openports", "serviceport", "serviceports"}},
    {4, {"env", "stage", "environment"}},
    {5, {"state", "status"}},
    {6, {"desc", "purpose", "description"}},
    {7, {"tag", "tags", "label", "labels", "category", "categories"}},
}};

// Compared with the trimmed header itself, because normalizing drops every non-ASCII byte and
// would leave nothing of these names.
constexpr std::array<std::string_view, 5> kChineseNames{"名称", "主机名", "服务器名", "实例名称",
                                                        "服务器名称"};

} // namespace

const std::vector<std::string>& suggested_import_fields() {
    static const std::vector<std::string> fields{"Notes",     "Cloud Provider", "Region",  "OS",
                                                 "Project",   "Owner",          "Service", "Domain",
                                                 "Panel URL", "Login URL"};
    return fields;
}

std::string normalize_import_header(std::string_view header) {
    std::string out;
    // Spaces, punctuation and the bytes of non-ASCII characters are dropped: "IP-Address" gives
    // "ipaddress", and a header with no ASCII letter or digit gives an empty string.
    for (char c : header) {
        if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out.push_back(c);
    }
    return out;
}

std::size_t match_import_header(std::string_view header, const std::vector<CustomColumn>& columns) {
    std::string trimmed = text::trim(header);
    if (std::ranges::find(kChineseNames, std::string_view(trimmed)) != kChineseNames.end())
        return 1;
    std::string normalized = normalize_import_header(trimmed);
    // An empty name would equal the unused slots of the first alias and be taken for Name.
    if (!normalized.empty()) {
        for (const Alias& alias : kAliases)
            if (std::ranges::find(alias.names, std::string_view(normalized)) != alias.names.end())
                return alias.place;
    }
    // Existing columns are compared by trimmed text, not normalized: "cloud-provider" misses a
    // column named "Cloud Provider" and goes on to the suggested field, place 8 + 2 + 1 = 11 when
    // there are two columns.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (text::ascii_iequals(trimmed, columns[i].name))
            return kServerChoiceFixedCount + i;
    const auto& suggested = suggested_import_fields();
    for (std::size_t i = 0; i < suggested.size(); ++i)
        if (normalized == normalize_import_header(suggested[i]))
            return kServerChoiceFixedCount + columns.size() + i;
    // Nothing matched, so the last entry is proposed: with two columns 8 + 2 + 10 = 20, in a list
    // of 21.
    return kServerChoiceFixedCount + columns.size() + kSuggestedFieldCount;
}

std::vector<std::string> list_server_import_targets(const std::vector<CustomColumn>& columns) {
    std::vector<std::string> out;
    out.reserve(kServerChoiceFixedCount + columns.size() + kSuggestedFieldCount + 1);
    for (const auto& [label, kind] : kFixedChoices)
        out.emplace_back(label);
    for (const auto& column : columns)
        out.push_back("Existing: " + column.name);
    for (const auto& field : suggested_import_fields())
        out.push_back("Suggested field: " + field);
    out.emplace_back("New custom column");
    return out;
}

std::vector<std::string> list_site_import_targets() {
    // The order must follow the numbers of `SiteImportTarget`; nothing here derives one from the
    // other.
    return {"Skip", "Name", "URL", "Environment", "Status", "Purpose", "Tags"};
}

std::size_t count_mapped_targets(const std::vector<ServerImportTarget>& mapping,
                                 const ServerImportTarget& target) {
    return static_cast<std::size_t>(std::ranges::count(mapping, target));
}

} // namespace norva
