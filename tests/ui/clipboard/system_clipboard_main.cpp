// A copied secret on a real X11 clipboard, read by another program (xclip) as a user's paste
// would: the copy survives the wipe of the account's text, is gone once its time is up, and a
// copy the user made in another program in the meantime stays. The runner starts a private
// Xvfb (on the first free display) and the window's Qt platform on it; without Xvfb or
// xclip it skips.
#include "support/fake_platform.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/clipboard/clipboard_controller.hpp"
#include "ui/common/secret_text.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace norva::ui {
namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine; reached only when a paste hangs.
constexpr int kHangGuardMs = 30000;

/// Run the event loop until `done` holds: this program serves the pastes other programs make.
template <typename Done> bool serve_until(Done done) {
    const QDeadlineTimer guard(kHangGuardMs);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

struct Paste {
    bool finished = false;
    QByteArray text;
};

/// What pasting the clipboard into another program gives, here through xclip.
Paste paste_elsewhere(const QString& target = QStringLiteral("UTF8_STRING")) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), target});
    Paste paste;
    paste.finished = xclip.waitForStarted() && serve_until([&] {
                         return xclip.state() == QProcess::NotRunning || xclip.waitForFinished(10);
                     });
    if (!paste.finished)
        xclip.kill();
    paste.text = xclip.readAllStandardOutput();
    return paste;
}

class SystemClipboard : public testing::Test {
  protected:
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(serve_until([] { return !QGuiApplication::clipboard()->ownsClipboard(); }));
    }

    test::ManualTimers timers;
    test::FakeBrowser browser;
    PlatformServices services{timers, qt_platform_services().clipboard, browser};
    AppWindowState window{nullptr};
    PortsAreaDouble ports{nullptr};
    ClipboardController controller{window, services, ports};
};

TEST_F(SystemClipboard, ASecretIsPastedWholeAfterTheWipeAndIsGoneAfterThirtySeconds) {
    QString secret = QStringLiteral("hunter2-hunter2");
    controller.copy_secret(secret);
    // What a re-lock does to the account's text: every holder of its buffer reads zeros.
    wipe_text(secret);
    const Paste before = paste_elsewhere();
    ASSERT_TRUE(before.finished);
    EXPECT_EQ(before.text, QByteArray("hunter2-hunter2"));
    const Paste hint = paste_elsewhere(QStringLiteral("x-kde-passwordManagerHint"));
    EXPECT_EQ(hint.text, QByteArray("secret"));

    timers.advance(29'999ms);
    EXPECT_EQ(paste_elsewhere().text, QByteArray("hunter2-hunter2")) << "too early";
    timers.advance(1ms);
    const Paste after = paste_elsewhere();
    ASSERT_TRUE(after.finished);
    EXPECT_EQ(after.text, QByteArray()) << "the system clipboard is empty";
    EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
}

TEST_F(SystemClipboard, ACopyTheUserMadeElsewhereInTheMeantimeStays) {
    controller.copy_secret(QStringLiteral("hunter2-hunter2"));
    ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    // xclip holds the copy in the foreground until one paste has been served.
    QProcess other;
    other.start(QStringLiteral("xclip"),
                {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-quiet"), QStringLiteral("-loops"), QStringLiteral("1")});
    ASSERT_TRUE(other.waitForStarted());
    other.write("notes from elsewhere");
    other.closeWriteChannel();
    ASSERT_TRUE(serve_until([] { return !QGuiApplication::clipboard()->ownsClipboard(); }));

    timers.advance(30s);
    const Paste after = paste_elsewhere();
    EXPECT_TRUE(after.finished);
    EXPECT_EQ(after.text, QByteArray("notes from elsewhere"));
    if (!other.waitForFinished(kHangGuardMs))
        other.kill();
}

} // namespace
} // namespace norva::ui

namespace {

/// A private X server on the first free display; its number, or empty when it cannot start.
std::string start_x_server(pid_t& server) {
    int ready[2];
    if (pipe(ready) != 0)
        return {};
    server = fork();
    if (server == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "640x480x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string display;
    char c = 0;
    // Xvfb writes the display's number and a newline once it accepts clients.
    while (server > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(ready[0]);
    return display;
}

bool on_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

} // namespace

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    // Without the tools the run is skipped, except on CI, where their absence is a failure.
    const int without_tools = on_ci() ? 1 : 77;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        std::puts("skipped: Xvfb and xclip are needed to read the system clipboard");
        return without_tools;
    }
    pid_t server = -1;
    const std::string display = start_x_server(server);
    if (display.empty()) {
        std::puts("skipped: Xvfb did not start");
        return without_tools;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int status = 0;
    {
        QGuiApplication application(argc, argv);
        status = RUN_ALL_TESTS();
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return status;
}
