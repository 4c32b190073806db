#pragma once

#include "support/manual_timers.hpp"
#include "ui/common/platform_services.hpp"

#include <QString>
#include <QStringList>

#include <optional>

namespace norva::test {

/// A clipboard in memory that can be told to fail. It knows which secret copy it holds, as
/// the system's does, and keeps a text of its own like it.
class FakeClipboard final : public ui::Clipboard {
  public:
    std::expected<void, QString> set_text(const QString& text) override {
        ++writes;
        if (fail_writes)
            return std::unexpected(QStringLiteral("clipboard busy"));
        contents = QString(text.constData(), text.size());
        held_secret.reset();
        return {};
    }
    std::expected<ui::SecretCopy, QString> set_secret_text(const QString& text) override {
        if (auto written = set_text(text); !written)
            return std::unexpected(written.error());
        ++secret_writes;
        held_secret = ++m_last_secret;
        return *held_secret;
    }
    void clear_secret(ui::SecretCopy copy) override {
        if (held_secret != copy)
            return;
        contents.reset();
        held_secret.reset();
    }
    /// What a copy in another program does: the clipboard holds its text and none of ours.
    void copy_elsewhere(const QString& text) {
        contents = text;
        held_secret.reset();
    }

    std::optional<QString> contents;
    /// The secret copy the clipboard holds, if it holds one.
    std::optional<ui::SecretCopy> held_secret;
    int writes = 0;
    /// Writes marked as secrets (clipboard managers keep no history of them).
    int secret_writes = 0;
    bool fail_writes = false;

  private:
    ui::SecretCopy m_last_secret = 0;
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
