#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// Reorders an item among its siblings, which QML cannot do itself. The order of an item's
/// children is the order in which Tab walks them and in which assistive technology lists
/// them; views that create delegates out of order use this to keep both in model order.
class ItemStacking : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    /// Moves `item` directly before `sibling` in their parent's children. Does nothing when
    /// either is missing, they are the same item or they have different parents.
    Q_INVOKABLE void place_before(QQuickItem* item, QQuickItem* sibling) const;
    /// Moves `item` directly after `sibling`, on the same terms.
    Q_INVOKABLE void place_after(QQuickItem* item, QQuickItem* sibling) const;
};

} // namespace norva::ui
