/*
 * Moves an item next to its sibling through Qt's own stacking calls, once the pair is known to
 * share a parent.
 */
#include "ui/servers/item_stacking.hpp"

#include <QQuickItem>

namespace norva::ui {

namespace {

bool are_siblings(const QQuickItem* item, const QQuickItem* sibling) {
    // Qt warns about pairs that fail this test, so they are dropped first.
    return item && sibling && item != sibling && item->parentItem() == sibling->parentItem();
}

} // namespace

void ItemStacking::place_before(QQuickItem* item, QQuickItem* sibling) const {
    if (are_siblings(item, sibling))
        item->stackBefore(sibling);
}

void ItemStacking::place_after(QQuickItem* item, QQuickItem* sibling) const {
    if (are_siblings(item, sibling))
        item->stackAfter(sibling);
}

} // namespace norva::ui
