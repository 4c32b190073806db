#pragma once

#include "support/manual_timers.hpp"
#include "ui/common/platform_services.hpp"

#include <QString>
#include <QStringList>

#include <optional>

namespace norva::test {

/// A clipboard in memory that can be told to fail.
class FakeClipboard final : public ui::Clipboard {
  public:
    std::expected<void, QString> set_text(const QString& text) override {
        ++writes;
        if (fail_writes)
            return std::unexpected(QStringLiteral("clipboard busy"));
        contents = text;
        return {};
    }
    std::expected<void, QString> set_secret_text(const QString& text) override {
        auto written = set_text(text);
        if (written)
            ++secret_writes;
        return written;
    }
    std::optional<QString> text() const override {
        if (fail_reads)
            return std::nullopt;
        return contents.value_or(QString());
    }
    void clear() override { contents.reset(); }

    std::optional<QString> contents;
    int writes = 0;
    /// Writes marked as secrets (clipboard managers keep no history of them).
    int secret_writes = 0;
    bool fail_writes = false;
    bool fail_reads = false;
};

/// A browser that records what it was asked to open.
class FakeBrowser final : public ui::UrlOpener {
  public:
    std::expected<void, QString> open(const QString& url) override {
        opened.append(url);
        if (fail)
            return std::unexpected(QStringLiteral("no browser"));
        return {};
    }

    QStringList opened;
    bool fail = false;
};

/// The three fakes together, handed to the shell as its platform.
struct FakePlatform {
    ManualTimers timers;
    FakeClipboard clipboard;
    FakeBrowser browser;
    ui::PlatformServices services() { return {timers, clipboard, browser}; }
};

} // namespace norva::test
