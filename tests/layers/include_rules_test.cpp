// The folders of the core (src/) and of the window (ui/) are layers: a file may include its own
// folder and the folders its rule names, never one above or beside it. Each folder's rule is one
// row below; a new folder needs a row. The whole core sits below the whole window.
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

using LayerRules = std::map<std::string, std::set<std::string>>;

/// What each folder of src/ may include besides itself.
const LayerRules& core_rules() {
    static const LayerRules rules = {
        {"base", {}},
        {"platform", {"base"}},
        {"db", {"base", "platform"}},
        {"asset_context", {"base", "db"}},
        {"servers", {"base", "db", "asset_context"}},
        {"sites", {"base", "db"}},
        {"businesses", {"base", "db", "asset_context"}},
        {"inventory", {"base", "platform", "db", "asset_context", "servers", "businesses"}},
        {"relationships", {"base", "db", "asset_context", "servers", "businesses", "inventory"}},
        {"work",
         {"base", "db", "asset_context", "servers", "businesses", "inventory", "relationships"}},
        {"tables",
         {"base", "db", "asset_context", "servers", "sites", "businesses", "inventory",
          "relationships", "work"}},
        {"topology",
         {"base", "db", "asset_context", "servers", "businesses", "inventory", "relationships",
          "tables"}},
        {"due", {"base", "db", "asset_context", "servers", "businesses", "inventory", "work"}},
        {"import", {"base", "platform", "db", "servers", "sites"}},
        {"workbook", {"base", "import"}},
        {"export", {"base", "db", "asset_context", "servers", "inventory"}},
        {"demo",
         {"base", "db", "asset_context", "servers", "sites", "businesses", "inventory",
          "relationships", "work", "due"}},
    };
    return rules;
}

/// What each folder of ui/ may include from ui/ besides itself (every window include reads
/// "ui/<folder>/..."). From the bottom: where the window leans on Qt's undocumented behaviour
/// (qt_seams, which includes nothing of the window), what every area may use, the generated
/// area types, the window-wide App with its status line and navigation, the shared controls
/// and the grid pages' shared parts (which end their writes in the status line); then the
/// areas, each naming the areas it calls; the start-up that builds and wires them all on top.
const LayerRules& window_rules() {
    const auto above_window = [](std::set<std::string> areas) {
        areas.insert({"common", "areas", "window"});
        return areas;
    };
    static const LayerRules rules = {
        {"qt_seams", {}},
        {"common", {}},
        {"areas", {"common"}},
        {"controls", {"common", "qt_seams"}},
        {"window", {"common", "areas"}},
        {"grid", {"common", "areas", "controls", "window", "qt_seams"}},
        {"clipboard", above_window({})},
        {"work", above_window({})},
        {"due", above_window({"inventory", "work"})},
        {"inventory", above_window({"clipboard"})},
        {"relationships", above_window({"inventory"})},
        {"servers", above_window({"grid", "inventory"})},
        {"ports", above_window({"servers"})},
        {"sites", above_window({"grid", "servers"})},
        {"import", above_window({"servers", "sites"})},
        {"guide", above_window({"import", "servers"})},
        {"settings", above_window({"servers", "sites"})},
        {"appearance", above_window({"settings"})},
        {"workspace", above_window({"settings"})},
        {"app", above_window({"controls", "grid", "appearance", "clipboard", "guide", "import",
                              "inventory", "ports", "relationships", "servers", "settings", "sites",
                              "work", "due", "workspace"})},
        {"lint", {}},
    };
    return rules;
}

/// Folders of ui/ that the build writes (under NORVA_UI_GENERATED_DIR) rather than the sources.
const std::set<std::string>& generated_window_folders() {
    static const std::set<std::string> folders = {"areas"};
    return folders;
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

/// What an include reaches, as the rules see it: a folder of the same tree, something below the
/// whole tree (the core, seen from the window), or nothing a rule can place.
struct Target {
    enum class Kind { Folder, BelowTheTree, Unplaced };
    Kind kind = Kind::Unplaced;
    std::string folder;
};

Target core_target(const std::string& target) {
    return {Target::Kind::Folder, first_component(target)};
}

constexpr std::string_view kWindowPrefix = "ui/";

/// A window include reads "ui/<folder>/..."; one of the core ("<core folder>/...") the whole
/// window may use. A bare file name or an unknown root says nothing of its layer.
Target window_target(const std::string& target) {
    if (target.starts_with(kWindowPrefix)) {
        const std::string rest = target.substr(kWindowPrefix.size());
        if (rest.find('/') != std::string::npos)
            return {Target::Kind::Folder, first_component(rest)};
        return {};
    }
    if (target.find('/') != std::string::npos && core_rules().contains(first_component(target)))
        return {Target::Kind::BelowTheTree, {}};
    return {};
}

/// One line per include that breaks its folder's rule; empty when every include keeps to it.
/// `tree` is how the lines name the folder the files are relative to ("" for src/).
std::string layer_faults(const std::vector<Include>& includes, const LayerRules& rules,
                         std::string_view tree, Target (*target_of)(const std::string&)) {
    std::ostringstream wrong;
    for (const Include& include : includes) {
        const std::string from = first_component(include.file);
        const auto rule = rules.find(from);
        if (rule == rules.end()) {
            wrong << tree << include.file << ": folder '" << from << "' has no layer rule\n";
            continue;
        }
        // A file's own moc output, for a class with signals kept inside the file.
        if (include.target == std::filesystem::path(include.file).stem().string() + ".moc")
            continue;
        const Target to = target_of(include.target);
        if (to.kind == Target::Kind::BelowTheTree ||
            (to.kind == Target::Kind::Folder &&
             (to.folder == from || rule->second.contains(to.folder))))
            continue;
        wrong << tree << include.file << ":" << include.line << " includes \"" << include.target
              << "\" (";
        if (to.kind == Target::Kind::Unplaced)
            wrong << "a window include reads \"ui/<folder>/<file>\", a core one "
                     "\"<core folder>/<file>\")\n";
        else
            wrong << from << " may include only its own folder"
                  << (rule->second.empty() ? "" : " and the ones its rule names") << ")\n";
    }
    return wrong.str();
}

std::string core_faults(const std::vector<Include>& includes) {
    return layer_faults(includes, core_rules(), "", core_target);
}

std::string window_faults(const std::vector<Include>& includes) {
    return layer_faults(includes, window_rules(), kWindowPrefix, window_target);
}

/// Every folder `folder` may reach through the rules, directly or through others.
std::set<std::string> reachable_from(const LayerRules& rules, const std::string& folder) {
    std::set<std::string> reached;
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string next = pending.back();
        pending.pop_back();
        const auto rule = rules.find(next);
        if (rule == rules.end())
            continue;
        for (const std::string& lower : rule->second)
            if (reached.insert(lower).second)
                pending.push_back(lower);
    }
    return reached;
}

void expect_rules_form_no_cycle(const LayerRules& rules) {
    for (const auto& [folder, below] : rules) {
        for (const std::string& lower : below)
            EXPECT_TRUE(rules.contains(lower))
                << folder << " names '" << lower << "', which has no rule";
        // A folder below may never reach back up, directly or through others.
        EXPECT_FALSE(reachable_from(rules, folder).contains(folder)) << folder << " is in a cycle";
    }
}

TEST(CoreLayers, EveryIncludeGoesToItsOwnFolderOrOneBelow) {
    EXPECT_EQ(core_faults(quoted_includes(NORVA_CORE_SOURCE_DIR)), "");
}

TEST(CoreLayers, EveryRuleNamesFoldersThatExistAndSitBelow) {
    const fs::path root = NORVA_CORE_SOURCE_DIR;
    for (const auto& [folder, below] : core_rules())
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    expect_rules_form_no_cycle(core_rules());
}

TEST(WindowLayers, EveryIncludeGoesToItsOwnFolderOrOneItsRuleNames) {
    std::vector<Include> includes = quoted_includes(NORVA_UI_SOURCE_DIR);
    // The generated area types are checked too, where the build has written them.
    if (const fs::path generated = NORVA_UI_GENERATED_DIR; fs::is_directory(generated)) {
        const std::vector<Include> written = quoted_includes(generated);
        includes.insert(includes.end(), written.begin(), written.end());
    }
    EXPECT_EQ(window_faults(includes), "");
}

TEST(WindowLayers, EveryFolderHasARuleAndTheRulesFormNoCycle) {
    const fs::path root = NORVA_UI_SOURCE_DIR;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory()) {
            EXPECT_TRUE(window_rules().contains(entry.path().filename().string()))
                << entry.path().filename() << " has no layer rule";
        }
    }
    for (const auto& [folder, below] : window_rules()) {
        if (!generated_window_folders().contains(folder)) {
            EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
        }
    }
    expect_rules_form_no_cycle(window_rules());
}

// Planted includes, one per way a window file can break its layer, beside ones that keep to it.
TEST(WindowLayers, APlantedIncludeOutsideTheRuleIsReported) {
    struct Case {
        Include include;
        bool allowed;
    };
    const std::vector<Case> cases = {
        // The bottom layer reaching up to an area, and an area to the top.
        {{"common/qt_text.hpp", 7, "ui/servers/servers_controller.hpp"}, false},
        {{"servers/servers_controller.cpp", 3, "ui/app/shell.hpp"}, false},
        // Sideways: servers calls inventory, never the other way round.
        {{"inventory/inventory_controller.cpp", 9, "ui/servers/servers_controller.hpp"}, false},
        // Found only through a private include folder: says nothing of its layer.
        {{"relationships/rows_near_view.cpp", 1, "rows_near_view.hpp"}, false},
        {{"settings/option_lists.cpp", 2, "shell/qt_text.hpp"}, false},
        // Kept to the rule: own folder, a named area, the layers below, the core.
        {{"servers/servers_controller.cpp", 1, "ui/servers/server_editor.hpp"}, true},
        {{"servers/servers_controller.cpp", 2, "ui/inventory/inventory_controller.hpp"}, true},
        {{"sites/sites_controller.cpp", 3, "ui/areas/sites_area.hpp"}, true},
        {{"window/status_line.hpp", 4, "ui/common/qt_text.hpp"}, true},
        {{"work/work_controller.cpp", 5, "servers/servers.hpp"}, true},
    };
    for (const Case& planted : cases) {
        const std::string faults = window_faults({planted.include});
        if (planted.allowed)
            EXPECT_EQ(faults, "") << planted.include.file << " -> " << planted.include.target;
        else
            EXPECT_NE(faults.find("ui/" + planted.include.file + ":"), std::string::npos)
                << planted.include.file << " -> " << planted.include.target << " went unreported";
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
