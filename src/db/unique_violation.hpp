#pragma once

#include "base/app_error.hpp"

#include <string_view>

namespace norva {

/// True for SQLite's refusal of a row that would repeat a unique key (a taken business name,
/// a link that exists already).
[[nodiscard]] bool is_unique_violation(const AppError& error);

/// `written`, or, when it repeated the unique key that holds `column` ("table.column", as
/// SQLite names it), the user's duplicate said in the user's words: `Conflict` "<what> named
/// <name> already exists" ("An environment named Prod already exists"). The words of a fault
/// never stand for a name that is taken; another unique key refused stays as it was.
[[nodiscard]] Status naming_duplicate(Status written, std::string_view column,
                                      std::string_view what, std::string_view name);

} // namespace norva
