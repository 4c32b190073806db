#include "platform/data_directory.hpp"

#include <cstdlib>
#include <system_error>

namespace norva::platform {

std::optional<std::string> read_process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

Result<std::filesystem::path> resolve_data_directory(const EnvironmentReader& environment) {
    auto non_empty = [&](const char* name) -> std::optional<std::string> {
        auto value = environment(name);
        if (value && !value->empty())
            return value;
        return std::nullopt;
    };
    if (auto dir = non_empty("NORVA_DATA_DIR"))
        return std::filesystem::path(*dir);
    if (auto appdata = non_empty("APPDATA"))
        return std::filesystem::path(*appdata) / "norva";
    if (auto xdg = non_empty("XDG_DATA_HOME"))
        return std::filesystem::path(*xdg) / "norva";
    if (auto home = non_empty("HOME"))
        return std::filesystem::path(*home) / ".local" / "share" / "norva";
    return fail(AppError{errors::DataDirectoryUnavailable{}});
}

Status create_data_directory(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec || !std::filesystem::is_directory(directory))
        return fail(AppError{errors::CreateDataDirectory{
            directory, OsError::from(ec ? ec : std::make_error_code(std::errc::not_a_directory))}});
    return {};
}

} // namespace norva::platform
