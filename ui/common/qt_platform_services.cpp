#include "ui/common/platform_services.hpp"

#include "platform/secret_bytes.hpp"
#include "ui/common/secret_text.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <utility>

namespace norva::ui {
namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

/// A secret on the clipboard: its UTF-8 bytes in a buffer of its own that wipes itself when
/// the clipboard lets the data go (emptied, or replaced by any program's copy). Readers get
/// the bytes where they lie, not a converted copy, so pasting leaves no UTF-8 copy behind in
/// freed memory.
class SecretMimeData final : public QMimeData {
  public:
    explicit SecretMimeData(platform::SecretBytes text) : m_text(std::move(text)) {}

    QStringList formats() const override { return {kPlainText, kPasswordManagerHint}; }
    bool hasFormat(const QString& format) const override {
        return format == kPlainText || format == kPasswordManagerHint;
    }

  protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        if (format == kPlainText)
            return QByteArray::fromRawData(m_text.view().data(),
                                           static_cast<qsizetype>(m_text.size()));
        // Clipboard managers that honour the hint (Klipper, and others reading it) keep no
        // copy of the secret in their history.
        if (format == kPasswordManagerHint)
            return QByteArrayLiteral("secret");
        return {};
    }

  private:
    platform::SecretBytes m_text;
};

class QtClipboard final : public Clipboard {
  public:
    std::expected<void, QString> set_text(const QString& text) override {
        QClipboard* clipboard = system_clipboard();
        if (!clipboard)
            return std::unexpected(QStringLiteral("Clipboard is unavailable"));
        clipboard->setText(text);
        return {};
    }

    std::expected<SecretCopy, QString> set_secret_text(const QString& text) override {
        QClipboard* clipboard = system_clipboard();
        if (!clipboard)
            return std::unexpected(QStringLiteral("Clipboard is unavailable"));
        auto mime = std::make_unique<SecretMimeData>(secret_utf8(text));
        m_secret = mime.get();
        // The clipboard owns the data from here on and deletes it when it lets it go.
        clipboard->setMimeData(mime.release());
        return ++m_secret_copy;
    }

    void clear_secret(SecretCopy copy) override {
        // Ours while the clipboard still holds the very data it was given for this copy: a
        // copy made since, here or in another program, has made the clipboard delete it.
        QClipboard* clipboard = system_clipboard();
        if (!clipboard || copy != m_secret_copy || !m_secret)
            return;
        if (clipboard->mimeData() == m_secret.data())
            clipboard->clear();
    }

  private:
    static QClipboard* system_clipboard() {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                   ? QGuiApplication::clipboard()
                   : nullptr;
    }

    QPointer<const QMimeData> m_secret;
    SecretCopy m_secret_copy = 0;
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
