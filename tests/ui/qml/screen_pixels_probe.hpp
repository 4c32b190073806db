#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QScreen>

namespace norva::test {

/// What the window shows on screen. The software renderer repaints only the parts of the
/// window it finds changed, into the window's backing store; a fault in that bookkeeping leaves
/// stale or erased pixels on screen. `grabToImage` draws an item afresh, on its own, so the two
/// compared tell such a fault. The offscreen platform hands out the backing store's pixels as
/// the screen's, as an X server shows them.
class ScreenPixelsProbe : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    /// Keeps what the screen shows of `item`'s window now: taken before the item is drawn
    /// afresh, since grabbing an item draws the window again.
    Q_INVOKABLE bool take_screen(QQuickItem* item) {
        m_shown = QImage();
        if (!item || !item->window() || QGuiApplication::platformName() != u"offscreen")
            return false;
        QQuickWindow* window = item->window();
        m_shown = window->screen()
                      ->grabWindow(window->winId())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
        return !m_shown.isNull();
    }

    /// How many pixels of `item` on the screen last taken differ from `drawn` (the result of
    /// the item's `grabToImage`, at the item's size); -1 when no screen was taken.
    Q_INVOKABLE int pixels_unlike_screen(QQuickItem* item, QObject* drawn) const {
        const auto* result = qobject_cast<QQuickItemGrabResult*>(drawn);
        if (!item || !result || m_shown.isNull() || result->image().isNull())
            return -1;
        const QImage fresh = result->image().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = item->mapToScene(QPointF(0, 0)).toPoint();
        const QRect area = QRect(origin, fresh.size()).intersected(m_shown.rect());
        int unlike = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                unlike +=
                    m_shown.pixel(x, y) != fresh.pixel(x - origin.x(), y - origin.y()) ? 1 : 0;
        return unlike;
    }

  private:
    QImage m_shown;
};

} // namespace norva::test
