#include "ui/common/platform_services.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace norva::ui {
namespace {

class QtClipboard final : public Clipboard {
  public:
    std::expected<void, QString> set_text(const QString& text) override {
        QClipboard* clipboard = system_clipboard();
        if (!clipboard)
            return std::unexpected(QStringLiteral("Clipboard is unavailable"));
        clipboard->setText(text);
        return {};
    }

    std::expected<void, QString> set_secret_text(const QString& text) override {
        QClipboard* clipboard = system_clipboard();
        if (!clipboard)
            return std::unexpected(QStringLiteral("Clipboard is unavailable"));
        auto mime = std::make_unique<QMimeData>();
        mime->setText(text);
        // Clipboard managers that honour the hint (Klipper, and others reading it) keep no
        // copy of the secret in their history.
        mime->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        clipboard->setMimeData(mime.release());
        return {};
    }

    std::optional<QString> text() const override {
        QClipboard* clipboard = system_clipboard();
        if (!clipboard)
            return std::nullopt;
        return clipboard->text();
    }

    void clear() override {
        if (QClipboard* clipboard = system_clipboard())
            clipboard->clear();
    }

  private:
    static QClipboard* system_clipboard() {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                   ? QGuiApplication::clipboard()
                   : nullptr;
    }
};

class QtUrlOpener final : public UrlOpener {
  public:
    std::expected<void, QString> open(const QString& url) override {
        const QUrl parsed(url, QUrl::StrictMode);
        if (!parsed.isValid())
            return std::unexpected(parsed.errorString());
        if (!QDesktopServices::openUrl(parsed))
            return std::unexpected(QStringLiteral("the default browser could not be started"));
        return {};
    }
};

} // namespace

PlatformServices qt_platform_services() {
    static QtClipboard clipboard;
    static QtUrlOpener browser;
    return PlatformServices{ui::qt_timer_factory(), clipboard, browser};
}

} // namespace norva::ui
