#pragma once

#include "ui/areas/servers_area.hpp"

#include <QList>

#include <cstddef>
#include <span>
#include <vector>

namespace norva::ui {

/// The servers-grid widths as the area holds them (logical pixels), and back.
[[nodiscard]] std::vector<float> server_widths_of(const ui::ServersArea& area);
[[nodiscard]] QList<double> window_widths(std::span<const float> widths);

/// Derive the grid's totals from `widths`: `server_grid_fill_width` the sum (0 for none),
/// `server_table_width` the larger of sum + 116 and 816.
void apply_server_column_widths(ui::ServersArea& area, std::span<const float> widths);

/// `server_column_widths` := `widths`, then the totals derived from them.
void install_server_column_widths(ui::ServersArea& area, std::span<const float> widths);

/// Set the width of one column, clamped to 96..420 (the ports column too), and update the
/// totals. A column that has no width entry changes nothing, totals included; returns whether
/// a width was set.
[[nodiscard]] bool set_area_column_width(ui::ServersArea& area, int column, double width);

/// Widths fitted to the rows the grid shows now and to the custom column headers (not yet
/// installed): each column at least its fit minimum, at most 360, the ports column 0.
[[nodiscard]] std::vector<float> fit_area_column_widths(const ui::ServersArea& area);

/// Fit the widths to the rows shown and install them with their totals, without saving them.
void fit_server_columns_to_rows(ui::ServersArea& area);

} // namespace norva::ui
