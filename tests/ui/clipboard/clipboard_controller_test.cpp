/*
 * Drives the clipboard controller over a fake clipboard, browser and set of timers, so time passes
 * only when a test advances it. A plain copy puts a short notice on the window; a secret copy
 * reports on the status line and leaves a timer that empties the clipboard 30 seconds later,
 * provided that copy is still the one there. The two timers end differently: the notice's goes
 * with the window, the secret's outlives it. Opening an address answers in the ports area's
 * message, opening a documentation link on the status line.
 */
#include "ui/clipboard/clipboard_controller.hpp"

#include "support/fake_platform.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/common/secret_text.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using namespace std::chrono_literals;

class ClipboardActions : public testing::Test {
  protected:
    test::FakePlatform platform;
    // Held by pointer so that a test can destroy the window with reset() while the controller and
    // the platform live on.
    std::unique_ptr<ui::AppWindowState> window = std::make_unique<ui::AppWindowState>(nullptr);
    ui::PortsAreaDouble ports{nullptr};
    // Declared last because its initialiser uses the three members above; it is therefore also
    // destroyed first.
    ClipboardController controller{*window, platform.services(), ports};
};

TEST_F(ClipboardActions, CopyShowsTheNoticeForOnePointSixSeconds) {
    controller.copy_text("10.0.0.5", "IP address");
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(window->copied_notice(), QStringLiteral("Copied"));
    EXPECT_EQ(window->status_text(), QString()) << "the status line is not touched";
    // Stops one millisecond short, so the next two advances pin the end at exactly 1600 ms.
    platform.timers.advance(1599ms);
    EXPECT_EQ(window->copied_notice(), QStringLiteral("Copied"));
    platform.timers.advance(1ms);
    EXPECT_EQ(window->copied_notice(), QString());
}

TEST_F(ClipboardActions, ACopyIsReportedByWhatWasCopiedNeverByTheText) {
    // (label, what is reported)
    const std::vector<std::pair<QString, QString>> cases = {
        {"Address", "address"},         {"Access address", "access address"},
        {"SSH command", "SSH command"}, {"IP", "IP"},
        {"  Region ", "region"},        {"", ""},
    };
    QSignalSpy reported(&controller, &ui::ClipboardArea::copy_reported);
    // Spaces around the label are dropped and a leading capital is lowered, as in "  Region " to
    // "region", but "SSH" and "IP" keep theirs. An empty label is still reported, as an empty
    // text.
    for (const auto& [label, what] : cases) {
        reported.clear();
        controller.copy_text(QStringLiteral("s3cr3t-value"), label);
        ASSERT_EQ(reported.count(), 1) << label.toStdString();
        EXPECT_EQ(reported.at(0).at(0).toString(), what) << label.toStdString();
    }
    platform.clipboard.fail_writes = true;
    reported.clear();
    controller.copy_text(QStringLiteral("a"), QStringLiteral("Address"));
    EXPECT_EQ(reported.count(), 0) << "a failed copy is said by the status line only";
}

TEST_F(ClipboardActions, TwoQuickCopiesEndTheNoticeAfterTheFirst) {
    controller.copy_text("a", "one");
    platform.timers.advance(1000ms);
    controller.copy_text("a", "another label");
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("a"));
    // 1000 + 600 ms is 1600 ms after the first copy but only 600 ms after the second: a later copy
    // does not extend a notice already showing.
    platform.timers.advance(600ms);
    EXPECT_EQ(window->copied_notice(), QString());
}

TEST_F(ClipboardActions, AFailedCopyReportsTheClipboardsErrorAndShowsNoNotice) {
    platform.clipboard.fail_writes = true;
    controller.copy_text("a", "");
    EXPECT_EQ(window->status_text(), QStringLiteral("clipboard busy"));
    EXPECT_TRUE(window->status_is_error());
    EXPECT_EQ(window->copied_notice(), QString());
}

TEST_F(ClipboardActions, TheNoticeTimerOutlivingTheWindowDoesNothing) {
    controller.copy_text("a", "");
    ASSERT_EQ(platform.timers.pending(), 1u);
    window.reset();
    // Closing the window cancels the notice's clean-up: nothing is left to fire into it.
    EXPECT_EQ(platform.timers.pending(), 0u);
    // Goes past the 1.6 seconds at which the notice would have ended, with the window already
    // destroyed.
    platform.timers.advance(2s);
}

TEST_F(ClipboardActions, CopySecretNeedsSomethingToCopy) {
    controller.copy_secret(QString());
    EXPECT_EQ(window->status_text(), QStringLiteral("Unlock or enter credentials first"));
    EXPECT_TRUE(window->status_is_error());
    // The refusal comes before the clipboard is touched, so whatever the user had there stays.
    EXPECT_EQ(platform.clipboard.writes, 0);
}

TEST_F(ClipboardActions, CopySecretCopiesTheTextItIsGiven) {
    controller.copy_secret("admin");
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("admin"));
    controller.copy_secret("hunter2");
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("hunter2"));
    EXPECT_EQ(window->status_text(),
              QStringLiteral("Copied; clipboard clears after 30 seconds if unchanged (clipboard "
                             "history may retain a copy)"));
    EXPECT_FALSE(window->status_is_error());
}

// The plain copy comes first to show that the count stays at 0 for it; the secret copy then raises
// it to 1.
TEST_F(ClipboardActions, OnlySecretsAreMarkedForClipboardManagersToSkip) {
    controller.copy_text("10.0.0.5", "IP address");
    EXPECT_EQ(platform.clipboard.secret_writes, 0);
    controller.copy_secret("admin");
    EXPECT_EQ(platform.clipboard.secret_writes, 1);
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("admin"));
}

// A plain copy passes on the clipboard's own error, "clipboard busy"; a secret copy replaces it
// with a fixed sentence.
TEST_F(ClipboardActions, CopySecretReportsAnUnavailableClipboardInItsOwnWords) {
    platform.clipboard.fail_writes = true;
    controller.copy_secret("hunter2");
    EXPECT_EQ(window->status_text(), QStringLiteral("Clipboard is unavailable"));
}

// Each case copies a secret, lets something else happen to the clipboard, then looks just before
// and just at the 30-second mark.
TEST_F(ClipboardActions, ASecretIsClearedAfterThirtySecondsOnlyIfUnchanged) {
    struct Case {
        std::string name;
        std::function<void(test::FakePlatform&, ClipboardController&)> meanwhile;
        // What the clipboard holds after 30 seconds; nullopt means it was emptied.
        std::optional<QString> after;
    };
    const std::vector<Case> cases = {
        {"untouched", [](auto&, auto&) {}, std::nullopt},
        {"copied over in another program",
         [](auto& p, auto&) { p.clipboard.copy_elsewhere("notes"); }, "notes"},
        // The same text, copied again elsewhere, is the other program's copy, not ours.
        {"the same text copied elsewhere",
         [](auto& p, auto&) { p.clipboard.copy_elsewhere("hunter2"); }, "hunter2"},
        {"a plain copy in the window", [](auto&, auto& c) { c.copy_text("10.0.0.5", ""); },
         "10.0.0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is built anew for each case, so no timer or clipboard content of an earlier
        // case can reach the next one.
        test::FakePlatform fresh;
        ui::AppWindowState w{nullptr};
        ui::PortsAreaDouble fresh_ports{nullptr};
        ClipboardController fresh_controller(w, fresh.services(), fresh_ports);
        fresh_controller.copy_secret("hunter2");
        c.meanwhile(fresh, fresh_controller);
        fresh.timers.advance(29'999ms);
        EXPECT_TRUE(fresh.clipboard.contents.has_value()) << "too early";
        fresh.timers.advance(1ms);
        // In the case of the same text copied elsewhere, "hunter2" must survive. Comparing texts
        // would not be enough to decide this: the controller has to know whether the copy is still
        // its own.
        EXPECT_EQ(fresh.clipboard.contents, c.after);
    }
}

TEST_F(ClipboardActions, EachSecretCopyGetsItsOwnThirtySeconds) {
    controller.copy_secret("hunter2");
    platform.timers.advance(10s);
    controller.copy_secret("hunter2");
    // 10 + 20 s brings the first copy's timer to its end, while the second copy, made at 10 s, is
    // only 20 s old and has until 40 s.
    platform.timers.advance(20s);
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("hunter2"))
        << "the first copy's timer leaves the second copy alone";
    platform.timers.advance(10s);
    EXPECT_FALSE(platform.clipboard.contents.has_value());
}

TEST_F(ClipboardActions, WipingTheCopiedTextLeavesTheClipboardsCopyToBeCleared) {
    // What a re-lock does to the account's text after a copy.
    QString secret = QString::fromUtf8("hunter2");
    controller.copy_secret(secret);
    // Copies of a QString share one buffer until one of them is modified. A wipe that overwrote
    // the shared buffer in place would blank the clipboard's text as well, and the later clearing
    // could no longer be checked against it.
    wipe_text(secret);
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("hunter2"));
    platform.timers.advance(30s);
    EXPECT_FALSE(platform.clipboard.contents.has_value());
}

// The opposite of the notice's timer: the clearing must not be cancelled with the window, or a
// secret would stay on the clipboard after closing it.
TEST_F(ClipboardActions, TheSecretIsClearedEvenAfterTheWindowClosed) {
    controller.copy_secret("hunter2");
    window.reset();
    platform.timers.advance(30s);
    EXPECT_FALSE(platform.clipboard.contents.has_value());
}

// One address to open. An empty opened list means the browser must not be called at all, and
// message is what the ports area then shows.
struct UrlCase {
    const char* name;
    QString protocol;
    QString address;
    QStringList opened;
    QString message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

// Adding WithParamInterface to the plain fixture lets TEST_P use the same members as the TEST_F
// cases.
class OpenUrl : public ClipboardActions, public testing::WithParamInterface<UrlCase> {};

// Both texts stand above the instantiation because objects at namespace scope in one file are
// initialised in order, and the cases copy them.
const QString kOpened = QStringLiteral("Opened without including stored credentials.");
const QString kHttpOnly = QStringLiteral("Only HTTP and HTTPS can open in a browser. Copy the SSH "
                                         "command or address for other protocols.");

TEST_P(OpenUrl, OpensOnlyHttpAndHttps) {
    // A marker text: if it is still there at the end, the outcome went to the ports area and not
    // to the status line.
    window->set_status_text("unchanged");
    controller.open_url(GetParam().protocol, GetParam().address);
    EXPECT_EQ(platform.browser.opened, GetParam().opened);
    EXPECT_EQ(ports.ports_message(), GetParam().message);
    EXPECT_EQ(window->status_text(), QStringLiteral("unchanged"));
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, OpenUrl,
    testing::Values(
        UrlCase{"https_padded_capitals",
                " HTTPS ",
                "10.0.0.1:8443",
                {"https://10.0.0.1:8443"},
                kOpened},
        UrlCase{"http", "http", "example.org", {"http://example.org"}, kOpened},
        UrlCase{"ssh", "ssh", "10.0.0.1:22", {}, kHttpOnly},
        UrlCase{"empty", "", "10.0.0.1", {}, kHttpOnly},
        UrlCase{"longer_word", "https2", "10.0.0.1", {}, kHttpOnly},
        // Only ASCII letters fold: a Kelvin sign is not a "k", a long s not an "s".
        UrlCase{"non_ascii_letter", QStringLiteral("http\u017F"), "10.0.0.1", {}, kHttpOnly}),
    [](const testing::TestParamInfo<UrlCase>& param_info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must differ
        // from one another.
        return std::string(param_info.param.name);
    });

TEST_F(ClipboardActions, ABrowserFailureIsReportedWithTheUrl) {
    platform.browser.fail = true;
    controller.open_url("https", "10.0.0.1");
    // The message joins the address as built from protocol and host with the reason the browser
    // gave.
    EXPECT_EQ(ports.ports_message(), QStringLiteral("Could not open https://10.0.0.1: no browser"));
}

TEST_F(ClipboardActions, DocumentationLinkOpensAsGivenAndLeavesTheStatus) {
    // Set beforehand to show that a link that opens says nothing and leaves an earlier message
    // standing.
    window->set_status_text("Server saved");
    controller.open_documentation_link("https://wiki.example.org/runbook");
    EXPECT_EQ(platform.browser.opened, QStringList{"https://wiki.example.org/runbook"});
    EXPECT_EQ(window->status_text(), QStringLiteral("Server saved"));
    EXPECT_FALSE(window->status_is_error());
}

TEST_F(ClipboardActions, DocumentationLinkOfAnotherSchemeIsRefused) {
    controller.open_documentation_link("ftp://files.example.org");
    // The scheme is checked first, so a refused link never reaches the browser.
    EXPECT_TRUE(platform.browser.opened.isEmpty());
    EXPECT_TRUE(window->status_is_error());
    EXPECT_TRUE(window->status_text().contains(
        QStringLiteral("Documentation must begin with https:// or http://")));
}

TEST_F(ClipboardActions, DocumentationLinkBrowserFailureGoesToTheStatusLine) {
    platform.browser.fail = true;
    controller.open_documentation_link("https://wiki.example.org");
    // Unlike a failure in open_url(), this one is told on the status line and leaves out the link.
    EXPECT_EQ(window->status_text(), QStringLiteral("Could not open documentation: no browser"));
    EXPECT_TRUE(window->status_is_error());
}

} // namespace
} // namespace norva::ui
