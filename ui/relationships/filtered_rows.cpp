#include "ui/relationships/filtered_rows.hpp"

#include "ui/common/row_list_model.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace norva::ui {
namespace {

/// One row kept now that was kept before: its place then and its position among the rows
/// kept now.
struct Staying {
    int place;
    int position;
};

/// The longest run of `pairs` (in order of place) whose positions rise: the rows that keep
/// their places. The others leave and come in again, so the rows stay in the source's order.
QList<Staying> rising_run(const QList<Staying>& pairs) {
    // tails[k]: the pair ending the best run of length k + 1 found so far; before[i]: the
    // pair ahead of pair i in its run.
    QList<int> tails;
    QList<int> before(pairs.size(), -1);
    for (int i = 0; i < pairs.size(); ++i) {
        const auto at = std::ranges::lower_bound(tails, pairs[i].position, {},
                                                 [&](int t) { return pairs[t].position; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QList<Staying> run(tails.size());
    for (int i = tails.isEmpty() ? -1 : tails.back(), k = static_cast<int>(tails.size()) - 1;
         i >= 0; i = before[i], --k)
        run[k] = pairs[i];
    return run;
}

} // namespace

FilteredRows::FilteredRows(Accepts accepts, QObject* parent)
    : QAbstractListModel(parent), m_accepts(std::move(accepts)) {}

void FilteredRows::set_source(QAbstractItemModel* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { rows_came(first, last); });
        // The values of rows about to go are kept while their places may wait as spares.
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { keep_values(first, last); });
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { keep_values(0, std::numeric_limits<int>::max()); });
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                [this] { keep_values(0, std::numeric_limits<int>::max()); });
        connect(source, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { rows_went(first, last); });
        connect(source, &QAbstractItemModel::rowsMoved, this, [this] { follow_keys(false); });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] { follow_keys(false); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { follow_keys(true); });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& top_left, const QModelIndex& bottom_right,
                       const QList<int>& roles) {
                    follow_change(top_left.row(), bottom_right.row(), roles);
                });
        // A list of ours says when an update is over: the places of rows it removed and
        // replaced by none go then.
        if (auto* rows = qobject_cast<RowListModel*>(source))
            connect(rows, &RowListModel::count_changed, this, &FilteredRows::drop_waiting);
        connect(source, &QObject::destroyed, this, [this] { set_source(nullptr); });
    }
    reset_to_source();
}

void FilteredRows::set_key_roles(const QStringList& roles) {
    if (roles == m_key_role_names)
        return;
    m_key_role_names = roles;
    // Every key is another now: nothing the rows had can be matched with what they have.
    reset_to_source();
}

QList<int> role_ids(const QAbstractItemModel* model, const QStringList& names) {
    QList<int> ids;
    if (!model)
        return ids;
    const QHash<int, QByteArray> roles = model->roleNames();
    for (const QString& name : names) {
        const int role = roles.key(name.toUtf8(), -1);
        if (role >= 0)
            ids.append(role);
    }
    return ids;
}

void FilteredRows::resolve_key_roles() {
    m_key_roles = role_ids(m_source, m_key_role_names);
}

void FilteredRows::reset_to_source() {
    beginResetModel();
    resolve_key_roles();
    m_places.clear();
    m_spares = 0;
    m_waiting = false;
    const QList<int> roles = m_source ? m_source->roleNames().keys() : QList<int>{};
    m_spare_role = roles.isEmpty() ? Qt::UserRole : std::ranges::max(roles) + 1;
    const int rows = m_source ? m_source->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        if (m_accepts(*m_source, row))
            m_places.append({key_of(row), row, false, {}});
    index_places();
    endResetModel();
    emit count_changed();
}

void FilteredRows::index_places() {
    m_place_of.fill(-1, m_source ? m_source->rowCount() : 0);
    for (int place = 0; place < m_places.size(); ++place) {
        const int row = m_places[place].source_row;
        if (row >= 0 && row < m_place_of.size())
            m_place_of[row] = place;
    }
}

QString FilteredRows::key_of(int source_row) const {
    if (m_key_roles.isEmpty())
        return QString::number(source_row);
    const QModelIndex at = m_source->index(source_row, 0);
    QString key;
    for (int role : m_key_roles) {
        if (!key.isEmpty())
            key += QLatin1Char(':');
        key += m_source->data(at, role).toString();
    }
    return key;
}

void FilteredRows::refilter() {
    sync(0, std::numeric_limits<int>::max());
}

void FilteredRows::rows_came(int first, int last) {
    const int n = last - first + 1;
    for (Place& place : m_places)
        if (place.source_row >= first)
            place.source_row += n;
    index_places();
    sync(first, last);
}

void FilteredRows::rows_went(int first, int last) {
    const int n = last - first + 1;
    for (Place& place : m_places) {
        if (place.source_row > last) {
            place.source_row -= n;
        } else if (place.source_row >= first) {
            place.source_row = -1;
            m_waiting = true;
        }
    }
    index_places();
    if (m_waiting)
        // Should the update end without a word (a source other than ours), the next turn of
        // the event loop lets the places go.
        QMetaObject::invokeMethod(this, &FilteredRows::drop_waiting, Qt::QueuedConnection);
}

void FilteredRows::drop_waiting() {
    if (m_waiting)
        sync(0, -1);
}

void FilteredRows::follow_keys(bool test_all) {
    // Each place finds its row again by its key; a key no row has waits as a removed row's.
    QHash<QString, int> row_of;
    const int rows = m_source ? m_source->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        row_of.insert(key_of(row), row);
    for (Place& place : m_places)
        if (!place.spare)
            place.source_row = row_of.value(place.key, -1);
    index_places();
    if (!test_all) {
        sync(0, -1);
        return;
    }
    refilter();
    // A reset may have changed any value of the rows that kept their places, and says nothing
    // of which: every row is read again, or a view would go on showing the old values.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1));
}

void FilteredRows::sync(int first, int last) {
    const int before = count();
    const int rows = m_source ? m_source->rowCount() : 0;
    QList<Place> wanted;
    QHash<QString, int> position;
    for (int row = 0; row < rows; ++row) {
        const int place = row < m_place_of.size() ? m_place_of[row] : -1;
        const bool tested = row >= first && row <= last;
        if (!(tested ? m_accepts(*m_source, row) : place >= 0))
            continue;
        // A row tested may have changed its key; another keeps the one of its place.
        QString key = tested ? key_of(row) : m_places[place].key;
        position.insert(key, static_cast<int>(wanted.size()));
        wanted.append({std::move(key), row, false, {}});
    }

    QList<Staying> pairs;
    for (int place = 0; place < m_places.size(); ++place) {
        if (m_places[place].spare)
            continue; // shows no row, so none stays in it
        if (const auto found = position.constFind(m_places[place].key); found != position.cend())
            pairs.append({place, *found});
    }
    QList<Staying> staying = rising_run(pairs);
    // The rows that stay read their new source rows before any view hears of a change; a
    // place that waited and finds its key again shows the values the row came back with.
    QList<bool> came_back(staying.size(), false);
    for (int k = 0; k < staying.size(); ++k) {
        Place& place = m_places[staying[k].place];
        came_back[k] = place.source_row < 0;
        place.source_row = wanted[staying[k].position].source_row;
    }

    staying.append({static_cast<int>(m_places.size()), static_cast<int>(wanted.size())});
    QList<int> changed;
    int at = 0;
    Staying previous{-1, -1};
    for (int k = 0; k < staying.size(); ++k) {
        const Staying& s = staying[k];
        at = replace_gap(at, s.place - previous.place - 1,
                         wanted.mid(previous.position + 1, s.position - previous.position - 1));
        if (k < came_back.size() && came_back[k])
            changed.append(at);
        ++at; // past the row that stays
        previous = s;
    }
    m_waiting = false;
    index_places();
    for (int place : std::as_const(changed))
        emit dataChanged(index(place), index(place));
    if (count() != before)
        emit count_changed();
}

int FilteredRows::replace_gap(int at, int leaving, const QList<Place>& entering) {
    // The held row goes first, as a plain filter would let it go: its delegate keeps nothing
    // that belongs to another row.
    for (int k = 0; k < leaving && !m_held_key.isEmpty(); ++k)
        if (m_places[at + k].key == m_held_key) {
            beginRemoveRows({}, at + k, at + k);
            m_places.remove(at + k);
            endRemoveRows();
            --leaving;
            break;
        }
    const int given = std::min(leaving, static_cast<int>(entering.size()));
    // The places left over wait as spares while the limit allows, the others go.
    int kept = 0;
    for (int place = at + given; place < at + leaving; ++place) {
        const bool keep = m_places[place].spare ? m_spares <= m_spare_limit
                                                : m_spares < m_spare_limit && make_spare(place);
        if (!keep) {
            if (m_places[place].spare)
                --m_spares;
            continue;
        }
        // Kept places gather at the front of the rest, so those that go are one run.
        if (place != at + given + kept) {
            beginMoveRows({}, place, place, {}, at + given + kept);
            m_places.move(place, at + given + kept);
            endMoveRows();
        }
        ++kept;
    }
    if (leaving > given + kept) {
        beginRemoveRows({}, at + given + kept, at + leaving - 1);
        m_places.remove(at + given + kept, leaving - given - kept);
        endRemoveRows();
    }
    if (given > 0) {
        m_spares -=
            static_cast<int>(std::count_if(m_places.begin() + at, m_places.begin() + at + given,
                                           [](const Place& p) { return p.spare; }));
        std::copy_n(entering.begin(), given, m_places.begin() + at);
        emit dataChanged(index(at), index(at + given - 1));
    }
    if (entering.size() > given) {
        const int end = at + static_cast<int>(entering.size());
        beginInsertRows({}, at + given, end - 1);
        m_places.insert(at + given, entering.size() - given, Place{});
        std::copy(entering.begin() + given, entering.end(), m_places.begin() + at + given);
        endInsertRows();
    }
    return at + static_cast<int>(entering.size()) + kept;
}

void FilteredRows::keep_values(int first, int last) {
    if (m_spare_limit == 0 || !m_source)
        return;
    const QList<int> roles = m_source->roleNames().keys();
    for (Place& place : m_places)
        if (!place.spare && place.source_row >= first && place.source_row <= last)
            read_values(place, roles);
}

void FilteredRows::read_values(Place& place, const QList<int>& roles) const {
    const QModelIndex at = m_source->index(place.source_row, 0);
    place.values.clear();
    for (int role : roles)
        place.values.insert(role, m_source->data(at, role));
}

bool FilteredRows::make_spare(int at) {
    Place& place = m_places[at];
    // A row that only left the test is still in the source: its values are read now.
    if (place.source_row >= 0 && m_source)
        read_values(place, m_source->roleNames().keys());
    if (place.values.isEmpty())
        return false;
    place.spare = true;
    place.source_row = -1;
    place.key.clear();
    ++m_spares;
    // The delegate keeps what it shows and only hears that it is a spare now.
    emit dataChanged(index(at), index(at), {m_spare_role});
    return true;
}

void FilteredRows::follow_change(int first, int last, const QList<int>& roles) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_place_of.size()) - 1);
    bool moved = false;
    for (int row = first; row <= last && !moved; ++row) {
        const int place = m_place_of[row];
        const bool accepted = m_accepts(*m_source, row);
        moved = place < 0 ? accepted : !accepted || key_of(row) != m_places[place].key;
    }
    if (moved || m_waiting)
        sync(first, last);
    // The rows kept after the change that it touched, in runs of places side by side.
    int run_start = -1;
    int run_end = -1;
    const auto flush = [&] {
        if (run_start >= 0)
            emit dataChanged(index(run_start), index(run_end), roles);
        run_start = -1;
    };
    for (int row = first; row <= last && row < m_place_of.size(); ++row) {
        const int place = m_place_of[row];
        if (place < 0)
            continue;
        if (run_start >= 0 && place != run_end + 1)
            flush();
        if (run_start < 0)
            run_start = place;
        run_end = place;
    }
    flush();
}

int FilteredRows::source_row(int row) const {
    if (row < 0 || row >= count() || m_places[row].spare)
        return -1;
    return m_places[row].source_row;
}

int FilteredRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant FilteredRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    if (m_places[index.row()].spare)
        return role == m_spare_role ? QVariant(true) : m_places[index.row()].values.value(role);
    if (role == m_spare_role)
        return false;
    const int row = source_row(index.row());
    if (!m_source || row < 0 || row >= m_source->rowCount())
        return {};
    return m_source->data(m_source->index(row, 0), role);
}

QHash<int, QByteArray> FilteredRows::roleNames() const {
    if (!m_source)
        return {};
    QHash<int, QByteArray> names = m_source->roleNames();
    names.insert(m_spare_role, QByteArrayLiteral("spare"));
    return names;
}

} // namespace norva::ui
