#include "ui/grid/record_row_focus.hpp"

#include "ui/common/row_list_model.hpp"

#include <QMetaObject>

namespace norva::ui {
namespace {

// ListView.Contain: the least scroll that shows the whole row.
constexpr int kContain = 4;

} // namespace

bool RecordRowFocus::focus_record(QQuickItem* view, const QVariant& id) const {
    if (!view)
        return false;
    const auto* rows = qobject_cast<RowListModel*>(view->property("model").value<QObject*>());
    const int place = rows ? rows->find(QStringLiteral("id"), id) : -1;
    if (place < 0)
        return false;
    // The rows of a list just rebuilt are laid out first, so that the record's row exists.
    QMetaObject::invokeMethod(view, "forceLayout");
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, place), Q_ARG(int, kContain));
    QMetaObject::invokeMethod(view, "forceLayout");
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                              Q_ARG(int, place));
    // The row's first stop in the Tab order; a row with none gives the stop after it.
    QQuickItem* const control = row ? row->nextItemInFocusChain(true) : nullptr;
    if (!control || !row->isAncestorOf(control))
        return false;
    control->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace norva::ui
