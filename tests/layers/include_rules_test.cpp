// The core's folders are layers: a file may include its own folder and the folders below it,
// never one above or beside it. Each folder's rule is one row below; a new folder needs a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// What each folder of src/ may include besides itself.
const std::map<std::string, std::set<std::string>>& layer_rules() {
    static const std::map<std::string, std::set<std::string>> rules = {
        {"base", {}},
        {"platform", {"base"}},
        {"db", {"base", "platform"}},
        {"asset_context", {"base", "db"}},
        {"servers", {"base", "db", "asset_context"}},
        {"sites", {"base", "db"}},
        {"businesses", {"base", "db", "asset_context"}},
        {"work", {"base", "db"}},
        {"inventory", {"base", "platform", "db", "asset_context", "servers", "businesses"}},
        {"relationships", {"base", "db", "asset_context", "servers", "businesses", "inventory"}},
        {"tables",
         {"base", "db", "asset_context", "servers", "sites", "businesses", "inventory",
          "relationships", "work"}},
        {"topology",
         {"base", "db", "asset_context", "servers", "businesses", "inventory", "relationships",
          "tables"}},
        {"import", {"base", "platform", "db", "servers", "sites"}},
        {"workbook", {"base", "import"}},
        {"export", {"base", "db", "asset_context", "servers", "inventory"}},
        {"demo",
         {"base", "db", "asset_context", "servers", "sites", "businesses", "inventory",
          "relationships"}},
    };
    return rules;
}

struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

/// What an `#include` line names, with its opening delimiter ('"' or '<'); nothing for any other
/// line. Read by hand: libstdc++'s <regex> trips GCC 12's maybe-uninitialized warning in the
/// sanitized build, where warnings are errors.
struct Directive {
    char open = 0;
    std::string target;
};

std::optional<Directive> include_directive(std::string_view line) {
    const auto skip_blanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skip_blanks();
    if (!line.starts_with('#'))
        return std::nullopt;
    line.remove_prefix(1);
    skip_blanks();
    if (!line.starts_with("include"))
        return std::nullopt;
    line.remove_prefix(std::string_view("include").size());
    skip_blanks();
    if (line.empty() || (line.front() != '"' && line.front() != '<'))
        return std::nullopt;
    const char open = line.front();
    const std::size_t close = line.find(open == '"' ? '"' : '>', 1);
    if (close == std::string_view::npos || close == 1)
        return std::nullopt;
    return Directive{open, std::string(line.substr(1, close - 1))};
}

std::vector<Include> quoted_includes(const fs::path& root) {
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp"))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            const std::optional<Directive> directive = include_directive(text);
            if (directive && directive->open == '"')
                found.push_back(
                    {fs::relative(entry.path(), root).generic_string(), number, directive->target});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Include& a, const Include& b) { return a.file < b.file; });
    return found;
}

std::string first_component(const std::string& path) {
    return path.substr(0, path.find('/'));
}

TEST(CoreLayers, EveryIncludeGoesToItsOwnFolderOrOneBelow) {
    const fs::path root = NORVA_CORE_SOURCE_DIR;
    std::ostringstream wrong;
    for (const Include& include : quoted_includes(root)) {
        const std::string from = first_component(include.file);
        const auto rule = layer_rules().find(from);
        if (rule == layer_rules().end()) {
            wrong << include.file << ": folder '" << from << "' has no layer rule\n";
            continue;
        }
        const std::string to = first_component(include.target);
        if (to == from || rule->second.contains(to))
            continue;
        wrong << include.file << ":" << include.line << " includes \"" << include.target << "\" ("
              << from << " may include only its own folder"
              << (rule->second.empty() ? "" : " and the ones below it") << ")\n";
    }
    EXPECT_EQ(wrong.str(), "");
}

TEST(CoreLayers, EveryRuleNamesFoldersThatExistAndSitBelow) {
    const fs::path root = NORVA_CORE_SOURCE_DIR;
    for (const auto& [folder, below] : layer_rules()) {
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
        for (const std::string& lower : below) {
            // A folder below may never reach back up: that would be a cycle.
            EXPECT_FALSE(layer_rules().at(lower).contains(folder)) << folder << " <-> " << lower;
        }
    }
}

TEST(CoreLayers, TheCoreIncludesNoQt) {
    const fs::path root = NORVA_CORE_SOURCE_DIR;
    std::ostringstream wrong;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::string text;
        while (std::getline(in, text))
            if (const std::optional<Directive> directive = include_directive(text);
                directive && directive->open == '<' && directive->target.starts_with('Q'))
                wrong << fs::relative(entry.path(), root).generic_string() << ": " << text << "\n";
    }
    EXPECT_EQ(wrong.str(), "");
}

} // namespace
