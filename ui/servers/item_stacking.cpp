#include "servers/item_stacking.hpp"

#include <QQuickItem>

namespace norva::ui {

void ItemStacking::place_before(QQuickItem* item, QQuickItem* sibling) const
{
    if (!item || !sibling || item == sibling || item->parentItem() != sibling->parentItem())
        return;
    item->stackBefore(sibling);
}

} // namespace norva::ui
