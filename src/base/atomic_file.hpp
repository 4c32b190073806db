#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

/// Writing a whole file so that readers see either the old content or the new, never a part.
namespace norva {

/// Write `bytes` to a new file beside `path`, flush it to disk, then rename it over `path`.
/// On success `path` holds exactly `bytes` (created, or its earlier content replaced with its
/// permissions kept). On failure the operating system's error is returned, `path` keeps
/// whatever it held before and the temporary file is removed.
[[nodiscard]] std::expected<void, std::error_code>
write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

/// Flush `folder`'s own entries to disk, so that a file renamed into it stays renamed after a
/// power cut. Fails with the operating system's error when the folder cannot be opened or
/// flushed.
[[nodiscard]] std::expected<void, std::error_code> sync_folder(const std::filesystem::path& folder);

} // namespace norva
