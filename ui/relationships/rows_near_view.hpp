#pragma once

#include "ui/common/row_list_model.hpp"
#include "ui/relationships/filtered_rows.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// Chooses the rows of a list model that lie near the visible band of a scrolled view; `model`
/// holds them, so that a view over it creates items only for the rows in sight and a margin
/// around them, and creates the others as scrolling brings them near (the Connections map holds
/// up to 200 cards, of which a window shows a few dozen).
///
/// The rows are known by the values of their `key_roles`: a row that stays keeps its place, and
/// rows that leave give theirs to rows that come in (see `FilteredRows`), except the row under
/// `held_key` (the map's focused card), which leaves as it is.
///
/// A row reaches vertically from the least to the greatest of its `extent_roles` values, plus
/// `extent_below`. The rows kept are those that reach into the band: the view (`view_top`,
/// `view_height`) grown by `margin` above and below. The band moves only once the view, grown
/// by half the margin, leaves it, so a scroll chooses the rows again once per half margin, not
/// once per frame.
///
/// Rows that come into `rows` (a map rebuilt, a filter changed) are first kept only when they
/// reach into the view itself, and those in the margin follow at `settle`, which the view calls
/// once it has drawn: the frame that answers a filter change makes only the items it shows.
/// A scroll meanwhile chooses the rows of the whole band at once.
///
/// Up to `spare_items` places of rows that leave wait as spares (see `FilteredRows`), so that
/// the items a narrowed map no longer needs are there when it widens again.
class RowsNearView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(norva::ui::RowListModel* rows READ rows WRITE set_rows NOTIFY rows_changed)
    Q_PROPERTY(QStringList extent_roles READ extent_roles WRITE set_extent_roles NOTIFY
                   extent_roles_changed)
    Q_PROPERTY(
        double extent_below READ extent_below WRITE set_extent_below NOTIFY extent_below_changed)
    Q_PROPERTY(double view_top READ view_top WRITE set_view_top NOTIFY view_top_changed)
    Q_PROPERTY(double view_height READ view_height WRITE set_view_height NOTIFY view_height_changed)
    Q_PROPERTY(double margin READ margin WRITE set_margin NOTIFY margin_changed)
    Q_PROPERTY(QStringList key_roles READ key_roles WRITE set_key_roles NOTIFY key_roles_changed)
    Q_PROPERTY(QString held_key READ held_key WRITE set_held_key NOTIFY held_key_changed)
    Q_PROPERTY(int spare_items READ spare_items WRITE set_spare_items NOTIFY spare_items_changed)
    Q_PROPERTY(norva::ui::FilteredRows* model READ model CONSTANT)

  public:
    explicit RowsNearView(QObject* parent = nullptr);

    [[nodiscard]] RowListModel* rows() const { return m_rows; }
    void set_rows(RowListModel* rows);
    [[nodiscard]] QStringList extent_roles() const { return m_extent_roles; }
    void set_extent_roles(const QStringList& roles);
    [[nodiscard]] double extent_below() const { return m_extent_below; }
    void set_extent_below(double below);
    [[nodiscard]] double view_top() const { return m_view_top; }
    void set_view_top(double top);
    [[nodiscard]] double view_height() const { return m_view_height; }
    void set_view_height(double height);
    [[nodiscard]] double margin() const { return m_margin; }
    void set_margin(double margin);
    [[nodiscard]] QStringList key_roles() const { return m_key_roles; }
    void set_key_roles(const QStringList& roles);
    [[nodiscard]] QString held_key() const { return m_held_key; }
    void set_held_key(const QString& key);
    [[nodiscard]] int spare_items() const { return m_spare_items; }
    void set_spare_items(int count);
    [[nodiscard]] FilteredRows* model() const { return m_model; }
    /// Let the rows in the margin that came in since the last call (kept to the view until
    /// now) in; nothing when none came.
    Q_INVOKABLE void settle();

  signals:
    void rows_changed();
    void extent_roles_changed();
    void extent_below_changed();
    void view_top_changed();
    void view_height_changed();
    void margin_changed();
    void key_roles_changed();
    void held_key_changed();
    void spare_items_changed();

  private:
    /// Whether row `row` of `source` reaches into the band.
    [[nodiscard]] bool reaches_band(const QAbstractItemModel& source, int row) const;
    /// Moves the band around the view once the view comes within half the margin of its edge.
    void follow_view();
    void resolve_roles();
    /// Rows are coming into `rows`: judge them by the view alone until `settle`.
    void narrow_to_view();
    /// The band: the view grown by the margin.
    void widen_band();

    QPointer<RowListModel> m_rows;
    QStringList m_extent_roles;
    QList<int> m_extent_role_ids;
    double m_extent_below = 0;
    double m_view_top = 0;
    double m_view_height = 0;
    double m_margin = 0;
    QStringList m_key_roles;
    QString m_held_key;
    int m_spare_items = 0;
    double m_band_top = 0;
    double m_band_bottom = 0;
    /// The band is the view alone, rows having come in since the last `settle`.
    bool m_narrowed = false;
    FilteredRows* m_model;
};

} // namespace norva::ui
