// norva-import-reader: the child process in which the program reads a workbook.
//   norva-import-reader --read-workbook FORMAT PATH
// It reads the file with the import's own readers and writes the reply (the table or the
// refusal) to standard output. The program starts it under hard limits, so a reader that
// crashes or runs away ends this process only.
#include "import/import_reply.hpp"
#include "import/workbook_child.hpp"
#include "workbook/workbook_file.hpp"

#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // A workbook is read into a few buffers of megabytes (the inflated parts, the cells, the
    // reply), one after another. Taken from the heap and kept there when freed, each reuses
    // the pages the one before has already had the system clear, instead of a fresh mapping
    // faulted in page by page; the process is short-lived and under a memory limit anyway.
    constexpr int kLargestMapped = 32 * 1024 * 1024; // the most the allocator accepts
    (void)mallopt(M_MMAP_THRESHOLD, kLargestMapped);
    (void)mallopt(M_TRIM_THRESHOLD, INT32_MAX);
    // One heap for every thread: a second thread's own heap would reserve tens of megabytes
    // of address space, which the child's limit counts.
    (void)mallopt(M_ARENA_MAX, 1);
#endif
    auto format = argc == 4 && std::string_view(argv[1]) == norva::kImportReaderFlag
                      ? norva::parse_workbook_format(argv[2])
                      : std::nullopt;
    if (!format) {
        std::fprintf(stderr, "usage: %s %s xls|xlsx|xlsb|ods|detect PATH\n",
                     norva::kImportReaderName, norva::kImportReaderFlag);
        return 2;
    }
    auto reply = norva::encode_import_reply(norva::read_workbook_file(argv[3], *format));
#ifdef F_SETPIPE_SZ
    // A reply of megabytes passes in fewer turns between this process and the program through
    // a larger pipe. Where the system allows no larger one, the default serves as well.
    constexpr int kReplyPipeBytes = 1 << 20;
    (void)::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kReplyPipeBytes);
#endif
    return write_all(STDOUT_FILENO, reply) ? 0 : 1;
}
