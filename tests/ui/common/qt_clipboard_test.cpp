// The clipboard of the running Qt application, as the window uses it for secrets: the copy it
// holds is its own, it is emptied only while it still holds that copy, and a paste leaves no
// UTF-8 copy of the secret in freed memory.
#include "ui/common/platform_services.hpp"
#include "ui/common/secret_text.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace norva::ui {
namespace {

// Kept as UTF-16 only: the UTF-8 form exists nowhere in the program's image, so any UTF-8
// copy found in memory was made while the test ran.
constexpr char16_t kSecret[] = u"S\u00e9same-\u00f6ffne-dich-7";

/// The UTF-8 bytes of `kSecret`, written into a buffer on the stack (which the scan skips).
struct Needle {
    std::array<char, 64> bytes{};
    std::size_t size = 0;
};

Needle secret_utf8_on_stack() {
    Needle needle;
    for (const char16_t* c = kSecret; *c != 0; ++c) {
        // Every character of the secret is below U+0800: one or two bytes.
        if (*c < 0x80) {
            needle.bytes[needle.size++] = static_cast<char>(*c);
        } else {
            needle.bytes[needle.size++] = static_cast<char>(0xC0 | (*c >> 6));
            needle.bytes[needle.size++] = static_cast<char>(0x80 | (*c & 0x3F));
        }
    }
    return needle;
}

QString secret_text() {
    return QString::fromUtf16(kSecret);
}

/// Whether `needle` lies anywhere in the process's heap: the allocator's arena and every
/// anonymous writable mapping (the other arenas and large blocks), where freed blocks keep
/// what they held. Stacks and the program's own image are not searched. The memory is read
/// through /proc/self/mem into a mapping of the scan's own, which is left out.
bool heap_holds(const Needle& needle) {
    constexpr std::size_t kChunk = 1 << 20;
    void* mapped =
        mmap(nullptr, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return true;
    auto* buffer = static_cast<char*>(mapped);
    const int memory = open("/proc/self/mem", O_RDONLY);
    FILE* maps = std::fopen("/proc/self/maps", "r");
    bool found = memory < 0 || maps == nullptr;
    const std::string_view wanted(needle.bytes.data(), needle.size);
    char line[512];
    while (!found && maps != nullptr && std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long begin = 0;
        unsigned long end = 0;
        char perms[8] = {};
        char path[256] = {};
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %255s", &begin, &end, perms, path) < 3)
            continue;
        const std::string_view name(path);
        if (perms[0] != 'r' || perms[1] != 'w' || (!name.empty() && name != "[heap]"))
            continue;
        if (begin == reinterpret_cast<unsigned long>(buffer))
            continue;
        // Chunks overlap by the needle's length, so a copy across a boundary is seen.
        for (unsigned long at = begin; at < end && !found; at += kChunk - needle.size) {
            const std::size_t want = std::min<unsigned long>(kChunk, end - at);
            const ssize_t got = pread(memory, buffer, want, static_cast<off_t>(at));
            if (got <= 0)
                break;
            found = std::string_view(buffer, static_cast<std::size_t>(got)).find(wanted) !=
                    std::string_view::npos;
            if (static_cast<std::size_t>(got) < want)
                break;
        }
    }
    if (maps != nullptr)
        std::fclose(maps);
    if (memory >= 0)
        close(memory);
    munmap(mapped, kChunk);
    return found;
}

QClipboard& system_clipboard() {
    return *QGuiApplication::clipboard();
}

TEST(QtClipboard, ASecretCopyIsTheClipboardsOwnAndMarkedForManagersToSkip) {
    Clipboard& clipboard = qt_platform_services().clipboard;
    QString secret = secret_text();
    const auto copy = clipboard.set_secret_text(secret);
    ASSERT_TRUE(copy.has_value());
    // What a re-lock does to the account's text: every holder of its buffer reads zeros.
    wipe_text(secret);
    EXPECT_EQ(system_clipboard().text(), secret_text());
    const QMimeData* data = system_clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    clipboard.clear_secret(*copy);
    EXPECT_EQ(system_clipboard().text(), QString());
}

TEST(QtClipboard, OnlyTheCopyStillHeldIsEmptied) {
    struct Case {
        const char* name;
        void (*meanwhile)(Clipboard&);
        QString left;
    };
    const Case cases[] = {
        {"a plain copy since", [](Clipboard& c) { ASSERT_TRUE(c.set_text("10.0.0.5")); },
         QStringLiteral("10.0.0.5")},
        {"a second secret copy since",
         [](Clipboard& c) { ASSERT_TRUE(c.set_secret_text(QStringLiteral("second"))); },
         QStringLiteral("second")},
    };
    Clipboard& clipboard = qt_platform_services().clipboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto copy = clipboard.set_secret_text(secret_text());
        ASSERT_TRUE(copy.has_value());
        c.meanwhile(clipboard);
        clipboard.clear_secret(*copy);
        EXPECT_EQ(system_clipboard().text(), c.left);
    }
    system_clipboard().clear();
}

TEST(QtClipboard, APastedSecretLeavesNoUtf8CopyOnceCleared) {
    const Needle needle = secret_utf8_on_stack();
    ASSERT_FALSE(heap_holds(needle)) << "the search finds nothing before the copy";
    Clipboard& clipboard = qt_platform_services().clipboard;
    QString secret = secret_text();
    const auto copy = clipboard.set_secret_text(secret);
    ASSERT_TRUE(copy.has_value());
    ASSERT_TRUE(heap_holds(needle)) << "the search finds the clipboard's own copy";
    // A paste in the window reads the clipboard as a text, as the fields do; a paste in
    // another program has the platform read its bytes.
    QString pasted = system_clipboard().text();
    EXPECT_EQ(pasted, secret_text());
    wipe_text(pasted);
    {
        const QByteArray served = system_clipboard().mimeData()->data(QStringLiteral("text/plain"));
        EXPECT_EQ(served.size(), static_cast<qsizetype>(needle.size));
    }
    wipe_text(secret);
    clipboard.clear_secret(*copy);
    EXPECT_FALSE(heap_holds(needle));
}

} // namespace
} // namespace norva::ui
