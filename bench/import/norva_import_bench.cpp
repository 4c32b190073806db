// Reads an import file the way the import dialog does and reports how long it took and how
// much memory it needed (this process and the workbook reading child); with --servers it also
// imports the rows as servers into a fresh store. Without a file it generates its own files
// and runs on them. With --print it writes the table it read to standard output as CSV
// (RFC 4180, UTF-8) and nothing else there, exiting 0 when the file was read and 1 when it was
// refused (the message on standard error). With --servers --report it checks the rows as the
// import dialog does and prints every refused row (row, column, reason; one a line), exiting 1
// when any is refused; with --servers --skip-invalid it stores the valid rows and prints what
// was added, updated and skipped; with --servers --on-disk it imports into a fresh store on
// disk as the import dialog does: through its connection, the whole table checked first.
// With --compare [ROUNDS] it times the read against the tool
// the import bars name, in alternating rounds (5 unless given): `sqlite3 .import` for a CSV or
// TSV file (target: at most half its time), LibreOffice headless converting a workbook to CSV
// (target: at least 12 times as fast), and prints both medians, the ratio and the target.
// Workbooks are read by the reading child this build made, by the one --reader PATH names, or,
// with --installed, by the one the installed window would find from this program's folder (a
// copy of it placed beside the installed window).
#include "db/store.hpp"
#include "generated_tables.hpp"
#include "import/import_connection.hpp"
#include "import/import_targets.hpp"
#include "import/read_import_file.hpp"
#include "import/server_import.hpp"
#include "import/workbook_child.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

/// Filler letters per cell that bring a 10,000 × 100 workbook to just under 20 MiB.
constexpr int kLargestWorkbookFillerWidth = 26;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peak_memory_mb(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024;
}

/// One CSV field, quoted only where RFC 4180 needs it.
void print_field(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        std::fwrite(value.data(), 1, value.size(), stdout);
        return;
    }
    std::fputc('"', stdout);
    for (char c : value) {
        if (c == '"')
            std::fputc('"', stdout);
        std::fputc(c, stdout);
    }
    std::fputc('"', stdout);
}

void print_record(std::size_t count, const auto& field) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            std::fputc(',', stdout);
        print_field(field(i));
    }
    std::fputs("\r\n", stdout);
}

int print_table(const std::filesystem::path& path) {
    auto table = norva::read_import_file(path);
    if (!table) {
        std::fprintf(stderr, "%s: %s (%s)\n", path.string().c_str(),
                     norva::import_error_message(table.error()).c_str(),
                     table.error().detail.c_str());
        return 1;
    }
    const std::size_t width = table->headers.size();
    print_record(width, [&](std::size_t c) { return std::string_view(table->headers[c]); });
    for (std::size_t r = 0; r < table->rows.size(); ++r)
        print_record(width, [&](std::size_t c) { return table->rows.cell(r, c); });
    return std::fflush(stdout) == 0 ? 0 : 1;
}

/// What --servers does besides timing the import.
enum class ServerMode { Import, Report, SkipInvalid, OnDisk };

int report_problems(norva::Store& store, const norva::ImportTable& table,
                    const std::vector<norva::ServerImportTarget>& mapping,
                    const norva::ServerImportDefaults& defaults) {
    auto plan = norva::plan_server_import(store, table, mapping, defaults, 0);
    if (!plan) {
        std::printf("import refused: %s\n", norva::error_message(plan.error()).c_str());
        return 1;
    }
    for (const auto& problem : plan->problems)
        std::printf("Row %zu, %s: %s\n", problem.row, problem.column.c_str(),
                    problem.reason.c_str());
    if (plan->expected.skipped_invalid == 0) {
        std::printf("all %zu rows can be imported\n", plan->rows);
        return 0;
    }
    std::printf("%s\n",
                norva::import_refusal_text(plan->expected.skipped_invalid, plan->rows).c_str());
    return 1;
}

int import_as_servers(const norva::ImportTable& table, ServerMode mode) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("norva-import-bench-store-" + std::to_string(::getpid()));
    struct RemoveFolder {
        const std::filesystem::path& folder;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remove_folder{folder};
    auto store =
        mode == ServerMode::OnDisk ? norva::open_store_in(folder) : norva::open_memory_store();
    if (!store) {
        std::printf("cannot open a store: %s\n", norva::error_message(store.error()).c_str());
        return 1;
    }
    std::vector<norva::ServerImportTarget> mapping;
    auto columns = norva::list_custom_columns(*store);
    std::vector<norva::CustomColumn> none;
    for (const auto& header : table.headers) {
        std::size_t place = norva::match_import_header(header, none);
        using Kind = norva::ServerImportTarget::Kind;
        static constexpr Kind kFixed[] = {Kind::Skip,    Kind::Name,        Kind::IpAddress,
                                          Kind::Ports,   Kind::Environment, Kind::StatusField,
                                          Kind::Purpose, Kind::Tags};
        if (place < 8)
            mapping.push_back({kFixed[place], 0, {}});
        else if (place < 18)
            mapping.push_back(
                norva::ServerImportTarget::new_column(norva::suggested_import_fields()[place - 8]));
        else
            mapping.push_back(norva::ServerImportTarget::new_column(header));
    }
    norva::ServerImportDefaults defaults;
    defaults.tags = "imported";
    defaults.ports = "443";
    defaults.environment = "Production";
    defaults.status = "Active";
    defaults.ip_address = "10.0.0.1";
    if (mode == ServerMode::Report)
        return report_problems(*store, table, mapping, defaults);
    auto start = Clock::now();
    if (mode == ServerMode::SkipInvalid) {
        auto counts =
            norva::import_servers(*store, table, mapping, defaults, norva::InvalidRows::Skip);
        double took = seconds_since(start);
        if (!counts) {
            std::printf("import refused: %s\n", norva::error_message(counts.error()).c_str());
            return 1;
        }
        std::printf("%s in %.3f s\n", norva::import_counts_text(*counts).c_str(), took);
        return 0;
    }
    // On disk the import runs as the dialog runs it: through its own connection, the whole
    // table checked first.
    const norva::ImportConnection connection(*store);
    auto count = connection.run<std::uint64_t>(
        true, [&](norva::Store& writer) -> norva::Result<std::uint64_t> {
            if (mode != ServerMode::OnDisk)
                return norva::import_servers(writer, table, mapping, defaults);
            NORVA_TRY(const norva::ImportCounts counts,
                      norva::import_servers(writer, table, mapping, defaults,
                                            norva::InvalidRows::RefuseAll));
            return counts.written();
        });
    double took = seconds_since(start);
    if (!count) {
        std::printf("import refused: %s\n", norva::error_message(count.error()).c_str());
        return 1;
    }
    std::printf("imported %llu servers in %.3f s (peak %ld MB)\n",
                static_cast<unsigned long long>(*count), took, peak_memory_mb());
    return 0;
}

/// The tool an import bar compares our read with, and the bar.
struct Comparison {
    std::string tool;              // as the bar names it
    std::vector<std::string> argv; // the command that reads the same file
    /// True: our time must be at most `target` times the tool's; false: the tool's time must
    /// be at least `target` times ours.
    bool at_most;
    double target;
};

std::optional<Comparison> comparison_for(const std::filesystem::path& path,
                                         const std::filesystem::path& scratch) {
    std::string extension = path.extension().string();
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string file = path.string();
    if (extension == ".csv" || extension == ".tsv") {
        if (file.find('\'') != std::string::npos)
            return std::nullopt; // sqlite3's dot-commands quote the name with '
        return Comparison{"sqlite3 .import",
                          {"sqlite3", ":memory:", extension == ".csv" ? ".mode csv" : ".mode tabs",
                           ".import '" + file + "' t"},
                          true,
                          0.5};
    }
    return Comparison{"LibreOffice headless to CSV",
                      {"soffice", "-env:UserInstallation=file://" + (scratch / "profile").string(),
                       "--headless", "--convert-to", "csv", "--outdir",
                       (scratch / "converted").string(), file},
                      false,
                      12.0};
}

/// The wall time of running `argv` with its output discarded, or nothing when it fails.
std::optional<double> timed_run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return seconds_since(start);
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double load_average() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

/// Our read of `path` against the bar's tool, in alternating rounds.
int compare(const std::filesystem::path& path, int rounds) {
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("norva-import-compare-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    auto comparison = comparison_for(path, scratch);
    if (!comparison) {
        std::printf("%s: no comparison for this file name\n", path.string().c_str());
        return 1;
    }
    const double load_before = load_average();
    (void)timed_run(comparison->argv); // a warm-up: caches, and LibreOffice's first profile
    std::vector<double> ours;
    std::vector<double> theirs;
    std::size_t rows = 0;
    std::size_t columns = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        auto table = norva::read_import_file(path);
        ours.push_back(seconds_since(start));
        if (!table) {
            std::printf("%s: %s\n", path.string().c_str(),
                        norva::import_error_message(table.error()).c_str());
            std::filesystem::remove_all(scratch);
            return 1;
        }
        rows = table->rows.size();
        columns = table->headers.size();
        auto took = timed_run(comparison->argv);
        if (!took) {
            std::printf("%s could not be run on %s\n", comparison->tool.c_str(),
                        path.string().c_str());
            std::filesystem::remove_all(scratch);
            return 1;
        }
        theirs.push_back(*took);
    }
    std::filesystem::remove_all(scratch);
    const double our_median = median(ours);
    const double their_median = median(theirs);
    std::printf("%s: %zu rows, %zu columns; medians of %d alternating rounds, load %.1f to "
                "%.1f\n",
                path.string().c_str(), rows, columns, rounds, load_before, load_average());
    std::printf("  norva reads it in %.3f s (%.3f to %.3f)\n", our_median,
                *std::ranges::min_element(ours), *std::ranges::max_element(ours));
    std::printf("  %s: %.3f s (%.3f to %.3f)\n", comparison->tool.c_str(), their_median,
                *std::ranges::min_element(theirs), *std::ranges::max_element(theirs));
    if (comparison->at_most) {
        const double ratio = our_median / their_median;
        std::printf("  norva takes %.2fx its time; target at most %.2fx: %s\n", ratio,
                    comparison->target, ratio <= comparison->target ? "met" : "NOT met");
    } else {
        const double ratio = their_median / our_median;
        std::printf("  norva is %.1fx as fast; target at least %.0fx: %s\n", ratio,
                    comparison->target, ratio >= comparison->target ? "met" : "NOT met");
    }
    return 0;
}

/// The import bars' files: CSV of 10,000 × 90, xlsx of 10,000 × 32, and the largest workbook
/// the import takes, 10,000 × 100 and just under 20 MiB on disk.
std::vector<std::filesystem::path> bar_files(const std::filesystem::path& dir) {
    return {norva::bench::write_csv(dir, 10000, 90, 20), norva::bench::write_xlsx(dir, 10000, 32),
            norva::bench::write_xlsx(dir, 10000, 100, norva::bench::XlsxStrings::Shared,
                                     kLargestWorkbookFillerWidth)};
}

int run(const std::filesystem::path& path, bool servers, ServerMode mode = ServerMode::Import) {
    auto start = Clock::now();
    auto table = norva::read_import_file(path);
    double took = seconds_since(start);
    if (!table) {
        std::printf("%s: %s (%s)\n", path.string().c_str(),
                    norva::import_error_message(table.error()).c_str(),
                    table.error().detail.c_str());
        return 1;
    }
    if (mode != ServerMode::Report || !servers)
        std::printf(
            "%s: %zu rows, %zu columns, read in %.3f s, peak %ld MB (reading child %ld MB)\n",
            path.string().c_str(), table->rows.size(), table->headers.size(), took,
            peak_memory_mb(), peak_memory_mb(RUSAGE_CHILDREN));
    return servers ? import_as_servers(*table, mode) : 0;
}

} // namespace

int main(int argc, char** argv) {
    bool servers = false;
    bool print = false;
    int compare_rounds = 0;
    ServerMode mode = ServerMode::Import;
    std::string generate;
    std::vector<std::string> files;
    norva::use_import_reader_program(NORVA_BUILD_IMPORT_READER);
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--reader" && i + 1 < argc)
            norva::use_import_reader_program(argv[++i]);
        else if (arg == "--installed")
            norva::use_import_reader_program({});
        else if (arg == "--servers")
            servers = true;
        else if (arg == "--report")
            mode = ServerMode::Report;
        else if (arg == "--skip-invalid")
            mode = ServerMode::SkipInvalid;
        else if (arg == "--on-disk")
            mode = ServerMode::OnDisk;
        else if (arg == "--print")
            print = true;
        else if (arg == "--compare") {
            compare_rounds = 5;
            if (i + 1 < argc && std::string_view(argv[i + 1]).find_first_not_of("0123456789") ==
                                    std::string_view::npos)
                compare_rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--generate" && i + 1 < argc)
            generate = argv[++i];
        else
            files.emplace_back(arg);
    }
    if (!generate.empty()) {
        // The files of the import bars, for timing other programs on them too.
        std::filesystem::create_directories(generate);
        for (const auto& path : bar_files(generate))
            std::printf("%s\n", path.string().c_str());
        return 0;
    }
    if (print) {
        if (files.size() != 1) {
            std::fprintf(stderr, "usage: %s FILE --print\n", argv[0]);
            return 2;
        }
        return print_table(files.front());
    }
    if (compare_rounds > 0) {
        int rc = files.empty() ? 2 : 0;
        for (const auto& file : files)
            rc |= compare(file, compare_rounds);
        return rc;
    }
    if (!files.empty()) {
        int rc = 0;
        for (const auto& file : files)
            rc |= run(file, servers, mode);
        return rc;
    }
    auto dir = std::filesystem::temp_directory_path() / "norva-import-bench";
    std::filesystem::create_directories(dir);
    int rc = 0;
    for (const auto& path : bar_files(dir))
        rc |= run(path, false);
    rc |= run(norva::bench::write_xlsx(dir, 10000, 32, norva::bench::XlsxStrings::Inline), false);
    rc |= run(norva::bench::write_template_csv(dir, 4000), true);
    rc |= run(norva::bench::write_csv(dir, 4000, 32, 8), true);
    std::filesystem::remove_all(dir);
    return rc;
}
