#pragma once

#include "import/import_table.hpp"
#include "import/workbook_format.hpp"
#include "platform/limited_process.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

// Workbooks come from anywhere, and the libraries that read them can crash, abort or run away
// on a damaged one. So the program reads them in a child process under hard limits: the
// small `norva-import-reader` program runs `read_workbook_file` and sends the result back
// (see import_reply.hpp). Whatever happens to the child, the program carries on.
namespace norva {

/// Name of the reading child's program.
inline constexpr const char* kImportReaderName = "norva-import-reader";
/// Its first argument, before the format name and the path.
inline constexpr const char* kImportReaderFlag = "--read-workbook";

/// The reading child's limits. The largest workbook the import takes (just under 20 MiB,
/// 10,000 rows of 100 columns of text) reads in about 300 MiB of address space and 3 to 5 s of
/// processor time on a busy machine (bench/import/import_bars.sh measures it); the limits
/// leave about three times that, and a reader that runs away is still stopped within half a
/// minute. Known hostile files are refused long before the limits matter
/// (workbook/zip_directory.hpp, workbook/ods_repeats.hpp).
inline constexpr std::uint64_t kImportReaderAddressSpace = 768ull * 1024 * 1024;
inline constexpr std::chrono::seconds kImportReaderCpuTime{15};
inline constexpr std::chrono::milliseconds kImportReaderWallTime{30000};

/// Where an installed program finds its reading child: beside itself, then in its libexec
/// folder (`libexec_from_bin`, relative to the executable's folder). The first regular file
/// wins; nothing when neither is there.
[[nodiscard]] std::optional<std::filesystem::path>
find_import_reader(const std::filesystem::path& executable_directory,
                   const std::filesystem::path& libexec_from_bin);

/// The reading child's program: the one `use_import_reader_program` named, or else the one
/// `find_import_reader` finds from the running executable. When there is none, the path beside
/// the executable, so that the refusal names where the child was expected.
[[nodiscard]] std::filesystem::path import_reader_program();

/// Read workbooks with `program` from now on. For tests and benchmarks, which run from folders
/// of their own and hand in the child their build made; call it before any read starts. An
/// empty path goes back to the lookup.
void use_import_reader_program(std::filesystem::path program);

/// The limits the reading child runs under: room for any workbook within the import limits,
/// and no more.
[[nodiscard]] platform::ProcessLimits import_reader_limits();

/// What the child's end means for the read: its reply when it exited normally and the reply
/// is well formed, else `Spreadsheet` (crash, abort, limit, timeout, garbage).
[[nodiscard]] ImportResult<ImportTable> import_result_of(const platform::ProcessOutcome& outcome);

/// Read the workbook at `path` in a child process, which `stop` can end early.
[[nodiscard]] ImportResult<ImportTable>
read_workbook_in_child(const std::filesystem::path& path, WorkbookFormat format,
                       const std::filesystem::path& program = import_reader_program(),
                       const platform::ProcessLimits& limits = import_reader_limits(),
                       platform::ProcessStop* stop = nullptr);

} // namespace norva
