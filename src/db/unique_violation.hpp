#pragma once

#include "base/app_error.hpp"

namespace norva {

/// True for SQLite's refusal of a row that would repeat a unique key (a taken business name,
/// a link that exists already).
[[nodiscard]] bool is_unique_violation(const AppError& error);

} // namespace norva
