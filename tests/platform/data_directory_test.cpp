/*
 * Checks which directory is chosen for the program's data from four environment variables, tried
 * in the order NORVA_DATA_DIR, APPDATA, XDG_DATA_HOME, HOME. Each case supplies its variables as a
 * map behind a reader function, so the real environment of the test process plays no part. A case
 * expects either an exact path or the error for no usable source.
 */
#include "platform/data_directory.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace norva::platform {
namespace {

using Environment = std::map<std::string, std::string>;

struct DirectoryCase {
    std::string name;
    Environment environment;
    std::optional<std::filesystem::path> expected; // nothing: DataDirectoryUnavailable
};

void PrintTo(const DirectoryCase& c, std::ostream* os) {
    *os << c.name;
}

// The lambda captures its own copy of the map, so the reader stays valid after the argument is
// gone. An unset variable gives nullopt and an empty one gives an empty string, which lets the
// cases test the two separately.
EnvironmentReader reader_of(const Environment& environment) {
    return [environment](const char* name) -> std::optional<std::string> {
        auto it = environment.find(name);
        if (it == environment.end())
            return std::nullopt;
        return it->second;
    };
}

class ResolveDataDirectory : public testing::TestWithParam<DirectoryCase> {};

TEST_P(ResolveDataDirectory, PicksTheFirstUsableSource) {
    const DirectoryCase& c = GetParam();
    auto directory = resolve_data_directory(reader_of(c.environment));
    if (c.expected) {
        ASSERT_TRUE(directory.has_value()) << error_message(directory.error());
        // Compared as text: path equality would normalise away the differences that matter.
        EXPECT_EQ(directory->native(), c.expected->native());
    } else {
        ASSERT_FALSE(directory.has_value()) << directory->native();
        EXPECT_TRUE(directory.error().is<errors::DataDirectoryUnavailable>());
    }
}

// Every source is set, so a case reaches a lower one only by removing or emptying those above it.
const Environment kAll = {{"NORVA_DATA_DIR", "/srv/norva-data"},
                          {"APPDATA", "/appdata"},
                          {"XDG_DATA_HOME", "/xdg"},
                          {"HOME", "/home/user"}};

// Takes the map by value: the edit is made on a copy and kAll stays whole for the other cases.
// Calls can therefore be nested.
Environment without(Environment environment, const std::string& name) {
    environment.erase(name);
    return environment;
}

Environment with(Environment environment, const std::string& name, const std::string& value) {
    environment[name] = value;
    return environment;
}

// The override is taken exactly as given, blanks and trailing slash included, and even a single
// blank counts as set. The other sources get a folder appended: /xdg becomes /xdg/norva, while
// /home/user becomes /home/user/.local/share/norva. An empty variable is passed over like an unset
// one, so four empty values end in the same error as none at all.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResolveDataDirectory,
    testing::Values(
        DirectoryCase{"OverrideWinsOverEverything", kAll, "/srv/norva-data"},
        DirectoryCase{"OverrideIsUsedExactlyAsGiven",
                      with(kAll, "NORVA_DATA_DIR", " relative dir/ "), " relative dir/ "},
        DirectoryCase{"EmptyOverrideFallsBackToAppData", with(kAll, "NORVA_DATA_DIR", ""),
                      "/appdata/norva"},
        DirectoryCase{"UnsetOverrideFallsBackToAppData", without(kAll, "NORVA_DATA_DIR"),
                      "/appdata/norva"},
        DirectoryCase{"BlankOverrideIsNotEmpty", with(kAll, "NORVA_DATA_DIR", " "), " "},
        DirectoryCase{"EmptyAppDataFallsBackToXdg",
                      with(without(kAll, "NORVA_DATA_DIR"), "APPDATA", ""), "/xdg/norva"},
        DirectoryCase{
            "EmptyXdgFallsBackToHome",
            with(without(without(kAll, "NORVA_DATA_DIR"), "APPDATA"), "XDG_DATA_HOME", ""),
            "/home/user/.local/share/norva"},
        DirectoryCase{"HomeAlone", {{"HOME", "/home/user"}}, "/home/user/.local/share/norva"},
        DirectoryCase{"XdgWithoutHome", {{"XDG_DATA_HOME", "/xdg"}}, "/xdg/norva"},
        DirectoryCase{"NothingSet", {}, std::nullopt},
        DirectoryCase{
            "EverythingEmpty",
            {{"NORVA_DATA_DIR", ""}, {"APPDATA", ""}, {"XDG_DATA_HOME", ""}, {"HOME", ""}},
            std::nullopt}),
    [](const testing::TestParamInfo<DirectoryCase>& param_info) { return param_info.param.name; });

} // namespace
} // namespace norva::platform
