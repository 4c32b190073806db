/*
 * Carries the column widths between the servers area, which holds them as doubles, and the sizing
 * code, which works in floats. Resizing one column and fitting them all both end in the same
 * install step, which puts the list into the area and then derives the totals from it, so the two
 * stay in step. Nothing here writes to the store: saving is left to the caller.
 */
#include "ui/servers/server_columns.hpp"

#include "db/settings.hpp"
#include "tables/column_widths.hpp"
#include "ui/common/qt_text.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace norva::ui {
namespace {

/// A grid row read back from the area, as the width fitting sees it.
ServerRowData row_texts_of(const ui::ServerRow& row) {
    ServerRowData data;
    data.name = to_utf8(row.name);
    data.ip_address = to_utf8(row.ip_address);
    data.ports = to_utf8(row.ports);
    data.environment = to_utf8(row.environment);
    data.status = to_utf8(row.status);
    data.purpose = to_utf8(row.purpose);
    data.tags = to_utf8(row.tags);
    data.custom_values.reserve(static_cast<std::size_t>(row.custom_values.size()));
    for (const QString& value : row.custom_values)
        data.custom_values.push_back(to_utf8(value));
    data.id = row.id;
    return data;
}

} // namespace

std::vector<float> server_widths_of(const ui::ServersArea& area) {
    const QList<double>& widths = area.server_column_widths();
    return std::vector<float>(widths.begin(), widths.end());
}

QList<double> window_widths(std::span<const float> widths) {
    return QList<double>(widths.begin(), widths.end());
}

// Leaves the width list itself alone. Widths that add up to 600 give a fill width of 600 and a
// table width of 816, as 716 lies below that floor; a sum of 1000 gives 1116.
void apply_server_column_widths(ui::ServersArea& area, std::span<const float> widths) {
    const ServerGridTotals totals = server_grid_totals(widths);
    area.set_server_grid_fill_width(totals.fill_width);
    area.set_server_table_width(totals.table_width);
}

void install_server_column_widths(ui::ServersArea& area, std::span<const float> widths) {
    area.set_server_column_widths(window_widths(widths));
    apply_server_column_widths(area, widths);
}

bool set_area_column_width(ui::ServersArea& area, int column, double width) {
    // The change is made on a copy, so a refused column returns before the area is touched.
    ServerGridWidths grid{server_widths_of(area), {}};
    if (!norva::set_server_column_width(grid, column, static_cast<float>(width)))
        return false;
    install_server_column_widths(area, grid.widths);
    return true;
}

std::vector<float> fit_area_column_widths(const ui::ServersArea& area) {
    std::vector<std::string> headers;
    for (const QString& name : area.custom_column_names())
        headers.push_back(to_utf8(name));
    // Only the rows now in the grid are measured, so a search or tag filter can change the result.
    const ui::RowListModel& model = *area.server_rows();
    std::vector<ServerRowData> rows;
    rows.reserve(static_cast<std::size_t>(model.count()));
    for (int i = 0; i < model.count(); ++i)
        rows.push_back(row_texts_of(model.row<ui::ServerRow>(i)));
    return norva::fit_server_column_widths(headers, rows);
}

void fit_server_columns_to_rows(ui::ServersArea& area) {
    install_server_column_widths(area, fit_area_column_widths(area));
}

} // namespace norva::ui
