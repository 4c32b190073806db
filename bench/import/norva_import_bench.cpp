// Reads an import file the way the import dialog does and reports how long it took and how
// much memory it needed (this process and the workbook reading child); with --servers it also
// imports the rows as servers into a fresh store. Without a file it generates its own files
// and runs on them. With --print it writes the table it read to standard output as CSV
// (RFC 4180, UTF-8) and nothing else there, exiting 0 when the file was read and 1 when it was
// refused (the message on standard error). With --servers --report it checks the rows as the
// import dialog does and prints every refused row (row, column, reason; one a line), exiting 1
// when any is refused; with --servers --skip-invalid it stores the valid rows and prints what
// was added, updated and skipped. Workbooks are read by the reading child this build made, by
// the one --reader PATH names, or, with --installed, by the one the installed window would find
// from this program's folder (a copy of it placed beside the installed window).
#include "db/store.hpp"
#include "generated_tables.hpp"
#include "import/import_targets.hpp"
#include "import/read_import_file.hpp"
#include "import/server_import.hpp"
#include "import/workbook_child.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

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
enum class ServerMode { Import, Report, SkipInvalid };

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
    auto store = norva::open_memory_store();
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
    auto count = norva::import_servers(*store, table, mapping, defaults);
    double took = seconds_since(start);
    if (!count) {
        std::printf("import refused: %s\n", norva::error_message(count.error()).c_str());
        return 1;
    }
    std::printf("imported %llu servers in %.3f s (peak %ld MB)\n",
                static_cast<unsigned long long>(*count), took, peak_memory_mb());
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
        else if (arg == "--print")
            print = true;
        else if (arg == "--generate" && i + 1 < argc)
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
