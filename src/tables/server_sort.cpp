/*
 * Orders servers by one column chosen with a packed sort key, whose lowest bit gives the direction
 * and whose other bits give the column. Each server's cell is first turned into a `SortValue`,
 * which holds the text, its parsed form and the server id. The pairwise comparison and the full
 * sort both judge such values through `ordered`, so they agree on every pair. The sort runs on
 * places in a parallel list of values and rewrites the caller's index list only at the end.
 */
#include "tables/server_sort.hpp"

#include "base/text.hpp"
#include "tables/compare.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

namespace {

// Decides which parsed member of `SortValue` is filled and later read; `Text` needs none of them.
enum class Comparison { Text, Ip, Port, Custom };

struct Column {
    std::size_t index;
    Comparison comparison;
};

// The shift drops the direction bit: keys 2 and 3 both give column 1, compared as IP addresses.
// Columns below the first custom one that are neither 1 nor 2 compare as text.
Column column_of(std::uint32_t sort_key) {
    std::size_t index = sort_key >> 1;
    switch (index) {
    case 1:
        return {index, Comparison::Ip};
    case 2:
        return {index, Comparison::Port};
    default:
        return {index, index >= kFirstCustomField ? Comparison::Custom : Comparison::Text};
    }
}

/// One server's value in the sorted column, parsed for its comparison.
class SortValue {
  public:
    // Except for the joined tags, the value only points into `server`, so the record must outlive
    // it and stay unchanged.
    SortValue(const ServerRecord& server, Column column) : m_id(server.id) {
        switch (column.index) {
        case 0:
            m_view = server.name;
            break;
        case 1:
            m_view = server.ip_address;
            break;
        case 2:
            m_view = server.ports;
            break;
        case 3:
            m_view = server.environment;
            break;
        case 4:
            m_view = server.status;
            break;
        case 5:
            m_view = server.purpose;
            break;
        case 6:
            m_joined = text::join(server.tags, ", ");
            m_owns_text = true;
            break;
        default: {
            // A column past the server's last custom value reads as the empty value.
            std::size_t j = column.index - kFirstCustomField;
            // Columns 0 to 6 are handled above, so with custom columns starting at 7 the
            // subtraction cannot wrap: column 9 reads custom value 2.
            if (j < server.custom_values.size())
                m_view = server.custom_values[j];
        }
        }
        switch (column.comparison) {
        case Comparison::Ip:
            m_ip = parse_ip_address(text());
            break;
        case Comparison::Port:
            m_port = first_port_number(text());
            break;
        case Comparison::Custom:
            m_number = parse_custom_number(text());
            break;
        case Comparison::Text:
            break;
        }
    }

    std::string_view text() const { return m_owns_text ? std::string_view(m_joined) : m_view; }
    std::int64_t id() const { return m_id; }

    // Both values must have been built for this same comparison, since the other parsed members
    // keep their defaults. Ports compare by number alone, so two different texts with the same
    // first port tie here and fall to the id.
    static std::weak_ordering compare(const SortValue& a, const SortValue& b,
                                      Comparison comparison) {
        switch (comparison) {
        case Comparison::Ip:
            return compare_ip_keys(a.m_ip, a.text(), b.m_ip, b.text());
        case Comparison::Port:
            return a.m_port <=> b.m_port;
        case Comparison::Custom:
            return compare_custom_keys(a.m_number, a.text(), b.m_number, b.text());
        case Comparison::Text:
            break;
        }
        return compare_text_ascii(a.text(), b.text());
    }

  private:
    std::int64_t m_id;
    // Views into the server record, except the joined tags, which the value owns (a view into
    // its own string would dangle once the value moves).
    std::string_view m_view;
    std::string m_joined;
    bool m_owns_text = false;
    std::optional<IpAddressKey> m_ip;
    std::uint32_t m_port = 0;
    std::optional<double> m_number;
};

// Only the value order is reversed, before the id is looked at. Descending, the names "b" (id 5),
// "b" (id 2) and "a" (id 1) come out as ids 2, 5, 1.
std::weak_ordering ordered(const SortValue& a, const SortValue& b, Comparison comparison,
                           bool descending) {
    auto by_value = SortValue::compare(a, b, comparison);
    if (descending)
        by_value = reversed(by_value);
    return by_value != 0 ? by_value : a.id() <=> b.id();
}

} // namespace

std::weak_ordering compare_servers(const ServerRecord& a, const ServerRecord& b,
                                   std::uint32_t sort_key) {
    Column column = column_of(sort_key);
    return ordered(SortValue(a, column), SortValue(b, column), column.comparison, sort_key & 1);
}

void sort_server_indices(std::span<const ServerRecord> servers, std::vector<std::size_t>& order,
                         std::uint32_t sort_key) {
    Column column = column_of(sort_key);
    bool descending = sort_key & 1;
    // Parse only the servers being sorted: after a search that may be a few of many.
    std::vector<SortValue> values;
    values.reserve(order.size());
    for (std::size_t index : order)
        values.emplace_back(servers[index], column);
    // Places index `values`, not `servers`. With `order` {4, 9}, place 0 is server 4 and place 1
    // is server 9; places sorted to {1, 0} then give {9, 4}.
    std::vector<std::size_t> places(order.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    std::ranges::stable_sort(places, [&](std::size_t x, std::size_t y) {
        return ordered(values[x], values[y], column.comparison, descending) < 0;
    });
    std::vector<std::size_t> sorted;
    sorted.reserve(order.size());
    // `order` must still hold its incoming sequence here, because the places refer to it; hence
    // the separate result list.
    for (std::size_t place : places)
        sorted.push_back(order[place]);
    order = std::move(sorted);
}

} // namespace norva
