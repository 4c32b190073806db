/*
 * Converts server and site records into grid rows, and reads a server row back as a sequence of
 * cells. The copying and moving overloads share one template per record type, which derives the
 * joined tags and the port count before the texts are taken over. Cell access puts the fixed
 * columns first and the custom values after them, and the full text list is built through that
 * same access, so both agree on the order.
 */
#include "tables/row_conversion.hpp"

#include "base/text.hpp"

#include <utility>

namespace norva {

// For "80, ,8080" the pieces are "80", a blank and "8080", so the count is 2. After a trailing
// comma `start` equals the length, which `substr` accepts and answers with an empty piece.
std::int32_t server_port_count(std::string_view ports) {
    std::int32_t count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = ports.find(',', start);
        std::string_view piece =
            ports.substr(start, comma == std::string_view::npos ? ports.npos : comma - start);
        if (!text::is_blank(piece))
            ++count;
        if (comma == std::string_view::npos)
            return count;
        start = comma + 1;
    }
}

namespace {

// One body for the copying and the moving conversion: `Record` is a const or an rvalue
// reference, and `std::forward` of its members copies or moves accordingly.
template <typename Record> ServerRowData server_row(Record&& server) {
    ServerRowData row;
    // Counted before `ports` is forwarded below, because the moving form may leave that text
    // empty.
    row.port_count = server_port_count(server.ports);
    row.tags = text::join(server.tags, ", ");
    row.id = server.id;
    row.environment = std::forward<Record>(server).environment;
    row.ip_address = std::forward<Record>(server).ip_address;
    row.name = std::forward<Record>(server).name;
    row.ports = std::forward<Record>(server).ports;
    row.purpose = std::forward<Record>(server).purpose;
    row.status = std::forward<Record>(server).status;
    row.custom_values = std::forward<Record>(server).custom_values;
    return row;
}

template <typename Record> SiteRowData site_row(Record&& site) {
    SiteRowData row;
    row.tags = text::join(site.tags, ", ");
    row.id = site.id;
    row.environment = std::forward<Record>(site).environment;
    row.name = std::forward<Record>(site).name;
    row.purpose = std::forward<Record>(site).purpose;
    row.status = std::forward<Record>(site).status;
    row.url = std::forward<Record>(site).url;
    return row;
}

} // namespace

ServerRowData server_row_from_record(const ServerRecord& server) {
    return server_row(server);
}
ServerRowData server_row_from_record(ServerRecord&& server) {
    // A named rvalue reference is itself an lvalue, so without `std::move` the template would
    // copy.
    return server_row(std::move(server));
}

SiteRowData site_row_from_record(const SiteRecord& site) {
    return site_row(site);
}
SiteRowData site_row_from_record(SiteRecord&& site) {
    return site_row(std::move(site));
}

// The view points into the row's own strings, so it is valid only while the row lives and stays
// unchanged.
std::optional<std::string_view> server_row_cell(const ServerRowData& row, std::size_t index) {
    switch (index) {
    case 0:
        return row.name;
    case 1:
        return row.ip_address;
    case 2:
        return row.ports;
    case 3:
        return row.environment;
    case 4:
        return row.status;
    case 5:
        return row.purpose;
    case 6:
        return row.tags;
    default:
        break;
    }
    // Reached only for indexes past the fixed cells, so the subtraction does not wrap; the first
    // custom value has index `kServerRowFixedCells`.
    std::size_t j = index - kServerRowFixedCells;
    if (j < row.custom_values.size())
        return row.custom_values[j];
    return std::nullopt;
}

std::vector<std::string> server_row_texts(const ServerRowData& row) {
    std::vector<std::string> texts;
    std::size_t count = kServerRowFixedCells + row.custom_values.size();
    texts.reserve(count);
    // The dereference relies on `count` covering exactly the cells that exist, so the optional
    // holds a value for each index.
    for (std::size_t i = 0; i < count; ++i)
        texts.emplace_back(*server_row_cell(row, i));
    return texts;
}

std::vector<std::string> custom_column_names(std::span<const CustomColumn> columns) {
    std::vector<std::string> names;
    names.reserve(columns.size());
    for (const auto& column : columns)
        names.push_back(column.name);
    return names;
}

} // namespace norva
