#pragma once

#include "base/app_error.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace norva::platform {

/// Reads one environment variable; nothing when it is not set. A seam for tests.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

/// The process environment.
[[nodiscard]] std::optional<std::string> read_process_environment(const char* name);

/// The user's data directory: NORVA_DATA_DIR when set and not empty (exactly as given); else
/// APPDATA/norva when APPDATA is set and not empty; else $XDG_DATA_HOME/norva; else
/// $HOME/.local/share/norva; `DataDirectoryUnavailable` when none of them is set.
[[nodiscard]] Result<std::filesystem::path>
resolve_data_directory(const EnvironmentReader& environment = read_process_environment);

/// Create `directory` and its parents where missing. `CreateDataDirectory` when that fails or
/// the path names something that is not a directory.
[[nodiscard]] Status create_data_directory(const std::filesystem::path& directory);

} // namespace norva::platform
