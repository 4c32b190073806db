/*
 * Reads a workbook by running a separate program under resource limits and decoding its output.
 * read_workbook_in_child builds the command line and runs the process; import_result_of turns the
 * way it ended into a table or a failure. The program's path is a process-wide override or, while
 * that is empty, the result of a search near the running executable. The override is shared
 * without locking, so it has to be settled before reads begin.
 */
#include "import/workbook_child.hpp"

#include "import/import_reply.hpp"

#include <string>
#include <utility>
#include <vector>

namespace norva {
namespace {

// The switch has no default case, so a compiler can warn when an End value is added. The last
// return covers a value outside the enumeration.
std::string describe(const platform::ProcessOutcome& outcome) {
    using End = platform::ProcessOutcome::End;
    switch (outcome.end) {
    case End::Exited:
        return "the reader exited with status " + std::to_string(outcome.code);
    case End::Signalled:
        return "the reader ended by signal " + std::to_string(outcome.code);
    case End::TimedOut:
        return "the reader ran out of time";
    case End::OutputTooLong:
        return "the reader's reply was too long";
    case End::Stopped:
        return "the read was stopped";
    }
    return "the reader failed";
}

// Returned by reference so that the setter and the lookup work on one object. An empty path means
// that no program was named.
std::filesystem::path& chosen_import_reader() {
    static std::filesystem::path program;
    return program;
}

} // namespace

std::optional<std::filesystem::path>
find_import_reader(const std::filesystem::path& executable_directory,
                   const std::filesystem::path& libexec_from_bin) {
    // Joined to an empty directory, the candidates would become relative paths and be looked up
    // from the current working directory.
    if (executable_directory.empty())
        return std::nullopt;
    for (const auto& folder : {executable_directory, executable_directory / libexec_from_bin}) {
        // Normalising works on the text alone: "/opt/n/bin" with "../libexec" becomes a path in
        // "/opt/n/libexec".
        auto program = (folder / kImportReaderName).lexically_normal();
        // With an error code the check returns false instead of throwing, so an unreadable folder
        // only moves the search on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(program, ec))
            return program;
    }
    return std::nullopt;
}

std::filesystem::path import_reader_program() {
    if (!chosen_import_reader().empty())
        return chosen_import_reader();
    const auto directory = platform::executable_directory();
    return find_import_reader(directory, NORVA_IMPORT_READER_FROM_BIN)
        .value_or(directory / kImportReaderName);
}

void use_import_reader_program(std::filesystem::path program) {
    chosen_import_reader() = std::move(program);
}

platform::ProcessLimits import_reader_limits() {
    platform::ProcessLimits limits;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space for its shadow memory.
    limits.address_space_bytes = 0;
#else
    limits.address_space_bytes = kImportReaderAddressSpace;
#endif
    // Processor time stops a busy loop; wall time also stops a child that waits without computing.
    limits.cpu_time = kImportReaderCpuTime;
    limits.wall_time = kImportReaderWallTime;
    limits.max_output_bytes = kMaxImportReplyBytes;
    return limits;
}

// Output is decoded only after a normal exit with status 0, so a partial reply from a child that
// ended midway is not used.
ImportResult<ImportTable> import_result_of(const platform::ProcessOutcome& outcome) {
    if (outcome.end != platform::ProcessOutcome::End::Exited || outcome.code != 0)
        return import_failure(ImportErrorKind::Spreadsheet, describe(outcome));
    return decode_import_reply(outcome.output);
}

ImportResult<ImportTable> read_workbook_in_child(const std::filesystem::path& path,
                                                 WorkbookFormat format,
                                                 const std::filesystem::path& program,
                                                 const platform::ProcessLimits& limits,
                                                 platform::ProcessStop* stop) {
    // The order is what the child expects: flag, format name, path.
    const std::vector<std::string> arguments{
        kImportReaderFlag, std::string(workbook_format_name(format)), path.string()};
    auto outcome = platform::run_limited_process(program, arguments, limits, stop);
    if (!outcome)
        return import_failure(ImportErrorKind::Spreadsheet,
                              "cannot start " + program.string() + ": " +
                                  outcome.error().as<errors::FileOperation>().source.message);
    return import_result_of(*outcome);
}

} // namespace norva
