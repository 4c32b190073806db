#include "ui/grid/table_accessibility.hpp"

#include "ui/controls/accessible_item.hpp"
#include "ui/controls/drawn_item_accessible.hpp"
#include "ui/qt_seams/accessible_attached.hpp"
#include "ui/qt_seams/node_replacement.hpp"
#include "ui/qt_seams/quick_type_names.hpp"

#include <QAccessible>
#include <QLatin1StringView>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickItem>

#include <algorithm>

namespace norva::ui {
namespace {

/// What the item's QML says to assistive technology.
QVariant declared(const QQuickItem* item, const char* name) {
    return attached_value(item, name);
}

QAccessible::Role declared_role(const QQuickItem* item) {
    const QVariant role = declared(item, "role");
    return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessible::NoRole;
}

bool has_node(const QQuickItem* item) {
    return !accessible_attached_objects(item).isEmpty();
}

QQuickItem* ancestor_with_role(const QQuickItem* item, QAccessible::Role role) {
    for (QQuickItem* up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
        if (has_node(up) && declared_role(up) == role)
            return up;
    return nullptr;
}

bool is_cell_role(QAccessible::Role role) {
    return role == QAccessible::Cell || role == QAccessible::ColumnHeader;
}

/// The nearest shown nodes below the item, in the order of its children: each shown child with
/// a node of its own, and the nodes below each child without one. With `controls_only`, plain
/// texts are left out: inside a cell they are what the cell's name says.
QList<QQuickItem*> nodes_below(const QQuickItem* item, bool controls_only) {
    QList<QQuickItem*> nodes =
        accessible_items_below(item, IgnoredItems::left_out, HiddenItems::left_out);
    if (controls_only)
        nodes.removeIf(
            [](const QQuickItem* node) { return declared_role(node) == QAccessible::StaticText; });
    return nodes;
}

/// The keyboard stop of a cell: the cell itself, or the inner strip that takes the focus for it.
QQuickItem* focus_stop_of(QQuickItem* cell) {
    if (!cell)
        return nullptr;
    if (cell->activeFocusOnTab())
        return cell;
    for (QQuickItem* child : cell->childItems())
        if (!has_node(child) && child->activeFocusOnTab())
            return child;
    return nullptr;
}

QAccessibleInterface* node_of(QQuickItem* item) {
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

/// What a table, a row and a cell share with the drawn nodes: the place in the tree, the
/// rectangle on the screen, the name and description the QML gives. A node asked while its item
/// is going answers empty. Its children are the ones the part says.
class TablePartAccessible : public DrawnGroupAccessible {
  public:
    explicit TablePartAccessible(QQuickItem* item)
        : DrawnGroupAccessible(item, IgnoredItems::left_out) {}

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        // A part takes the focus only where a cell says it does: not for being enabled.
        state.focused = false;
        state.focusable = false;
        return state;
    }

  protected:
    [[nodiscard]] virtual QList<QQuickItem*> children() const = 0;
    QList<QQuickItem*> items_below() const final { return children(); }
};

class TableAccessible;

/// A row: the list's row of its item's `index`, or the header row when it has none.
class RowAccessible final : public TablePartAccessible, public QAccessibleTableCellInterface {
  public:
    using TablePartAccessible::TablePartAccessible;

    QAccessible::Role role() const override { return QAccessible::Row; }

    [[nodiscard]] bool is_header() const { return !item() || !item()->property("index").isValid(); }
    /// The record the row shows, as its cells are named with it: the row's `record_name`
    /// where its own name says more than that, else its name.
    [[nodiscard]] QString record() const {
        const QVariant own = item() ? item()->property("record_name") : QVariant();
        return own.isValid() ? own.toString() : text(QAccessible::Name);
    }
    [[nodiscard]] int row() const { return is_header() ? -1 : item()->property("index").toInt(); }
    /// The row's cells, left to right (controls beside them, as the Due page's Open, are not).
    [[nodiscard]] QList<QQuickItem*> cells() const {
        QList<QQuickItem*> found = nodes_below(item(), false);
        found.removeIf([](const QQuickItem* node) { return !is_cell_role(declared_role(node)); });
        return found;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // A row spans the table: asked for its place, it says so instead of nothing.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return TablePartAccessible::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = TablePartAccessible::state();
        state.selectable = declared(item(), "selectable").toBool();
        state.selected = isSelected();
        return state;
    }

    /// The row shows the page's chosen record (the open business, the open work item).
    bool isSelected() const override { return declared(item(), "selected").toBool(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row(); }
    int columnExtent() const override { return std::max(1, static_cast<int>(cells().size())); }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override {
        return node_of(ancestor_with_role(item(), QAccessible::Table));
    }

  protected:
    QList<QQuickItem*> children() const override { return nodes_below(item(), false); }
};

/// The table: its rows are the header row and the list's rows in sight, in their order.
class TableAccessible final : public TablePartAccessible, public QAccessibleTableInterface {
  public:
    using TablePartAccessible::TablePartAccessible;

    QAccessible::Role role() const override { return QAccessible::Table; }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return TablePartAccessible::interface_cast(type);
    }

    /// The rows of the table that are shown: the header row (null without one) and the list's.
    [[nodiscard]] RowAccessible* header_row() const {
        for (QQuickItem* below : nodes_below(item(), false)) {
            auto* row = dynamic_cast<RowAccessible*>(node_of(below));
            if (row && row->is_header())
                return row;
        }
        return nullptr;
    }
    [[nodiscard]] RowAccessible* row_at(int index) const {
        for (QQuickItem* below : nodes_below(item(), false)) {
            auto* row = dynamic_cast<RowAccessible*>(node_of(below));
            if (row && !row->is_header() && row->row() == index)
                return row;
        }
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        const RowAccessible* shown = row_at(row);
        if (!shown)
            return nullptr;
        const QList<QQuickItem*> cells = shown->cells();
        return column >= 0 && column < cells.size() ? node_of(cells.at(column)) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        const RowAccessible* header = header_row();
        const QList<QQuickItem*> cells = header ? header->cells() : QList<QQuickItem*>();
        return column >= 0 && column < cells.size() ? declared(cells.at(column), "name").toString()
                                                    : QString();
    }
    QString rowDescription(int row) const override {
        const RowAccessible* shown = row_at(row);
        return shown ? shown->text(QAccessible::Name) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override {
        if (const RowAccessible* header = header_row())
            return static_cast<int>(header->cells().size());
        return 0;
    }
    // The list's count, rows out of sight included: the list view is the first one inside.
    int rowCount() const override {
        QList<QQuickItem*> pending{item()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (is_quick_list_view(next))
                return next->property("count").toInt();
            pending.append(next->childItems());
        }
        return 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    // Of the rows in sight: a chosen record scrolled out of sight has no row to report.
    QList<int> selectedRows() const override {
        QList<int> rows;
        for (QQuickItem* below : nodes_below(item(), false)) {
            const auto* row = dynamic_cast<RowAccessible*>(node_of(below));
            if (row && !row->is_header() && row->isSelected())
                rows.append(row->row());
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        const RowAccessible* shown = row_at(row);
        return shown && shown->isSelected();
    }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  protected:
    QList<QQuickItem*> children() const override { return nodes_below(item(), false); }
};

/// A cell or a column header: its texts are its name, the controls inside it its children.
class CellAccessible final : public TablePartAccessible,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
  public:
    using TablePartAccessible::TablePartAccessible;

    QAccessible::Role role() const override {
        return is_header() ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QString text(QAccessible::Text which) const override {
        const QString own = TablePartAccessible::text(which);
        if (which != QAccessible::Name || is_header())
            return own;
        // The record first, as a sighted user reads the row before the column.
        const QString record = row_node() ? row_node()->record() : QString();
        if (record.isEmpty() || own.contains(record))
            return own;
        return own.isEmpty() ? record : record + QStringLiteral(", ") + own;
    }

    QAccessible::State state() const override {
        QAccessible::State state = TablePartAccessible::state();
        if (!item())
            return state;
        state.focusable = item()->isEnabled() && focus_stop_of(item()) != nullptr;
        state.focused = holds_focus(item());
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && !is_header())
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return TablePartAccessible::interface_cast(type);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        const auto* owner = dynamic_cast<TableAccessible*>(table());
        const RowAccessible* header = owner ? owner->header_row() : nullptr;
        const QList<QQuickItem*> cells = header ? header->cells() : QList<QQuickItem*>();
        const int column = columnIndex();
        if (column < 0 || column >= cells.size())
            return {};
        return {node_of(cells.at(column))};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        const RowAccessible* row = row_node();
        return row ? static_cast<int>(row->cells().indexOf(item())) : -1;
    }
    int rowIndex() const override {
        const RowAccessible* row = row_node();
        return row ? row->row() : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override {
        return node_of(ancestor_with_role(item(), QAccessible::Table));
    }

    // A press copies the cell's value or sorts by the header's column, as a click does.
    QStringList actionNames() const override {
        QStringList names;
        if (!item() || !item()->isEnabled())
            return names;
        if (is_of_type(item(), QLatin1StringView("GridCell")) ||
            (is_of_type(item(), QLatin1StringView("GridColumnHeader")) &&
             item()->property("sortable").toBool()))
            names.append(pressAction());
        if (focus_stop_of(item()))
            names.append(setFocusAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (!item() || !actionNames().contains(action) || behind_modal_dialog(item()))
            return;
        if (action == setFocusAction()) {
            if (QQuickItem* stop = focus_stop_of(item()))
                stop->forceActiveFocus(Qt::OtherFocusReason);
            return;
        }
        const QList<QObject*> found = accessible_attached_objects(item());
        if (!found.isEmpty())
            QMetaObject::invokeMethod(found.last(), "pressAction");
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  protected:
    QList<QQuickItem*> children() const override { return nodes_below(item(), true); }

  private:
    [[nodiscard]] RowAccessible* row_node() const {
        return dynamic_cast<RowAccessible*>(node_of(ancestor_with_role(item(), QAccessible::Row)));
    }
    [[nodiscard]] bool is_header() const {
        return declared_role(item()) == QAccessible::ColumnHeader;
    }
};

/// Which node the item gets here, if any: its role says.
enum class Part { None, Table, Row, Cell };

Part part_of(const QQuickItem* item) {
    if (!item || !has_node(item))
        return Part::None;
    const QAccessible::Role role = declared_role(item);
    if (role == QAccessible::Table)
        return Part::Table;
    if (role == QAccessible::Row)
        return Part::Row;
    if (is_cell_role(role))
        return Part::Cell;
    return Part::None;
}

/// A table part that has a node of another kind (made before its role was known, or before
/// this factory came first) gets its own.
void give_part_node(QQuickItem* item) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
    if (node && !dynamic_cast<TablePartAccessible*>(node))
        remake_node(item);
}

/// Gives a table part its node once its role is set. Qt Quick asks for an item's node as soon
/// as its `Accessible` attached object is made, before the QML has set the role: the node made
/// then, of another kind, is dropped when the role turns out to be a table part's, and the next
/// question gets the part's.
class RoleWatcher : public QObject {
    Q_OBJECT

  public:
    void watch(QObject* attached) {
        connect(attached, SIGNAL(roleChanged()), this, SLOT(role_set()), Qt::UniqueConnection);
    }

  private slots:
    void role_set() {
        auto* item = qobject_cast<QQuickItem*>(sender() ? sender()->parent() : nullptr);
        if (part_of(item) == Part::None)
            return;
        give_part_node(item);
    }
};

RoleWatcher& role_watcher() {
    static RoleWatcher watcher;
    return watcher;
}

/// Tells assistive technology when a row becomes the chosen one or stops being it. The bridge
/// turns a selection event into the `selected` state change a screen reader follows; a state
/// change event alone it does not pass on for that state.
class SelectionWatcher : public QObject {
    Q_OBJECT

  public:
    void watch(QQuickItem* row) {
        const QList<QObject*> found = accessible_attached_objects(row);
        if (found.isEmpty())
            return;
        QObject* attached = found.last();
        const QMetaObject* meta = attached->metaObject();
        const int property = meta->indexOfProperty("selected");
        if (property < 0 || !meta->property(property).hasNotifySignal())
            return;
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("selection_set()"));
        connect(attached, meta->property(property).notifySignal(), this, slot,
                Qt::UniqueConnection);
    }

  private slots:
    void selection_set() {
        auto* row = qobject_cast<QQuickItem*>(sender() ? sender()->parent() : nullptr);
        if (!row || part_of(row) != Part::Row)
            return;
        QAccessibleEvent event(row, declared(row, "selected").toBool()
                                        ? QAccessible::Selection
                                        : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&event);
    }
};

SelectionWatcher& selection_watcher() {
    static SelectionWatcher watcher;
    return watcher;
}

QAccessibleInterface* table_factory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    switch (part_of(item)) {
    case Part::Table:
        return new TableAccessible(item);
    case Part::Row:
        selection_watcher().watch(item);
        return new RowAccessible(item);
    case Part::Cell:
        return new CellAccessible(item);
    case Part::None:
        break;
    }
    for (QObject* attached : accessible_attached_objects(item))
        role_watcher().watch(attached);
    return nullptr;
}

/// The parts that Qt Quick or the drawn controls gave a node before this factory came first.
void replace_early_nodes() {
    for_each_window_item([](QQuickItem* item) {
        if (part_of(item) != Part::None)
            give_part_node(item);
    });
}

} // namespace

void install_table_accessibility() {
    install_factory_first(table_factory);
    replace_early_nodes();
}

} // namespace norva::ui

#include "table_accessibility.moc"
