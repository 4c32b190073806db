#include "ui/common/row_list_model.hpp"

#include <QHash>
#include <QMetaProperty>
#include <QSet>

#include <algorithm>
#include <optional>

namespace norva::ui {

RowListModel::RowListModel(const QMetaObject& row_type, std::unique_ptr<Rows> rows, QObject* parent)
    : QAbstractListModel(parent), m_row_type(&row_type), m_rows(std::move(rows)) {}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

namespace {

// The role of field `field` of the row type, and back; roleNames() names them.
int role_of(int field) {
    return Qt::UserRole + field;
}

int field_of(int role) {
    return role - Qt::UserRole;
}

/// The place of each of `keys` (unique ones; of repeated keys, the last).
QHash<qint64, qsizetype> places_of(const QList<qint64>& keys) {
    QHash<qint64, qsizetype> places;
    places.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        places.insert(keys.at(i), i);
    return places;
}

/// Finds `part` in order among `whole`, giving each row of either its place in the other
/// (the rows of `whole` left out keep -1); false when `part` leaves `whole`'s order. This walk
/// runs on every keystroke over thousands of rows, so it reads and writes plain arrays.
bool match_in_order(const QList<qint64>& part, const QList<qint64>& whole,
                    QList<qsizetype>& part_place, QList<qsizetype>& whole_place) {
    const qint64* const part_keys = part.constData();
    const qint64* const whole_keys = whole.constData();
    qsizetype* const part_at = part_place.data();
    qsizetype* const whole_at = whole_place.data();
    const qsizetype part_size = part.size();
    const qsizetype whole_size = whole.size();
    qsizetype next = 0;
    for (qsizetype i = 0; i < whole_size && next < part_size; ++i) {
        if (whole_keys[i] == part_keys[next]) {
            whole_at[i] = next;
            part_at[next++] = i;
        }
    }
    return next == part_size;
}

/// Whether every row of `incoming` names the same record as the row at its place in `current`
/// (as many rows, each with the same `id`); never for a row type without an id.
bool same_records(const QMetaObject& type, const RowListModel::Rows& current,
                  const RowListModel::Rows& incoming) {
    const int id = type.indexOfProperty("id");
    if (id < 0 || incoming.size() != current.size())
        return false;
    const QMetaProperty property = type.property(id);
    for (qsizetype i = 0; i < incoming.size(); ++i)
        if (property.readOnGadget(current.at(i)) != property.readOnGadget(incoming.at(i)))
            return false;
    return true;
}

} // namespace

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = field_of(role);
    if (field < 0 || field >= m_row_type->propertyCount())
        return {};
    return m_row_type->property(field).readOnGadget(m_rows->at(stored_at(index.row())));
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int field = 0; field < m_row_type->propertyCount(); ++field)
        names.insert(role_of(field), m_row_type->property(field).name());
    return names;
}

QList<int> RowListModel::changed_roles(const void* before, const void* after) const {
    QList<int> roles;
    for (int field = 0; field < m_row_type->propertyCount(); ++field) {
        const QMetaProperty property = m_row_type->property(field);
        if (property.readOnGadget(before) != property.readOnGadget(after))
            roles.append(role_of(field));
    }
    return roles;
}

bool RowListModel::holds_same_rows(const Rows& incoming) const {
    if (incoming.size() != m_rows->size())
        return false;
    for (qsizetype i = 0; i < incoming.size(); ++i)
        if (!m_rows->equals(i, incoming, i))
            return false;
    return true;
}

void RowListModel::set_rows_in_sight(int first, int last, bool interchangeable, int focused) {
    m_sight_first = first < 0 || last < first ? -1 : first;
    m_sight_last = m_sight_first < 0 ? -1 : last;
    m_sight_interchangeable = interchangeable;
    m_sight_focused = focused;
}

QVariantMap RowListModel::get(int index) const {
    QVariantMap fields;
    if (index < 0 || index >= count())
        return fields;
    const void* row = m_rows->at(stored_at(index));
    for (int field = 0; field < m_row_type->propertyCount(); ++field) {
        const QMetaProperty property = m_row_type->property(field);
        fields.insert(QString::fromLatin1(property.name()), property.readOnGadget(row));
    }
    return fields;
}

QVariant RowListModel::value(int index, const QString& field) const {
    const int at = m_row_type->indexOfProperty(field.toLatin1().constData());
    if (index < 0 || index >= count() || at < 0)
        return {};
    return m_row_type->property(at).readOnGadget(m_rows->at(stored_at(index)));
}

int RowListModel::find(const QString& field, const QVariant& value) const {
    const int at = m_row_type->indexOfProperty(field.toLatin1().constData());
    if (at < 0)
        return -1;
    const QMetaProperty property = m_row_type->property(at);
    // Script numbers come as doubles: compared in the field's own type, a 64-bit id matches.
    QVariant wanted = value;
    if (!wanted.convert(property.metaType()))
        return -1;
    for (int i = 0; i < count(); ++i)
        if (property.readOnGadget(m_rows->at(stored_at(i))) == wanted)
            return i;
    return -1;
}

bool RowListModel::set(int index, const QVariantMap& fields) {
    if (index < 0 || index >= count())
        return false;
    const qsizetype stored = stored_at(index);
    QVariant row = m_rows->variant(stored);
    for (int field = 0; field < m_row_type->propertyCount(); ++field) {
        const QMetaProperty property = m_row_type->property(field);
        const auto found = fields.constFind(QString::fromLatin1(property.name()));
        if (found != fields.constEnd())
            property.writeOnGadget(row.data(), *found);
    }
    const QList<int> roles = changed_roles(m_rows->at(stored), row.constData());
    if (roles.isEmpty())
        return false;
    m_rows->assign(stored, row);
    emit dataChanged(this->index(index), this->index(index), roles);
    return true;
}

void RowListModel::replace_rows(Rows& incoming, bool in_place) {
    // The same rows again (a refresh that found nothing new) must not make the views rebuild
    // every delegate; the keys, if kept, still name these rows.
    if (holds_same_rows(incoming))
        return;
    m_keys.clear();
    m_key_set.clear();
    // The same records in the same places (a box ticked in a list of choices, a value edited):
    // each place keeps its delegate and takes its new values, so the control the user is on,
    // and its focus, stay. Other records, or as many in another order, are rebuilt.
    if (in_place && same_records(*m_row_type, *m_rows, incoming)) {
        for (qsizetype i = 0; i < incoming.size(); ++i) {
            if (m_rows->equals(i, incoming, i))
                continue;
            const QList<int> roles = changed_roles(m_rows->at(i), incoming.at(i));
            m_rows->take(i, incoming, i);
            const QModelIndex changed = index(static_cast<int>(i));
            emit dataChanged(changed, changed, roles);
        }
        return;
    }
    const bool count_changes = incoming.size() != m_rows->size();
    beginResetModel();
    m_rows->take_all(incoming);
    endResetModel();
    if (count_changes)
        emit count_changed();
}

void RowListModel::reorder_rows(const QList<qint64>& keys) {
    const QHash<qint64, qsizetype> old_position = places_of(m_keys);
    QList<qsizetype> order;
    order.reserve(keys.size());
    QList<int> new_position(keys.size(), 0);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        order.append(old_position.value(keys.at(i)));
        new_position[order.back()] = static_cast<int>(i);
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& moved : before)
        after.append(index(new_position.at(moved.row()), moved.column()));
    m_rows->permute(order);
    m_keys = keys;
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool RowListModel::relabel_rows_in_order(const QList<qint64>& keys, std::optional<qint64> focused) {
    qsizetype relabelled = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i) == m_keys.at(i))
            continue;
        if (keys.at(i) == focused || m_keys.at(i) == focused || ++relabelled > kMoveBudget)
            return false;
    }
    // Each place keeps its record until the new values come in as changes of that place.
    m_keys = keys;
    return true;
}

bool RowListModel::move_rows_into_order(const QList<qint64>& keys) {
    // The rows whose places in `keys` rise along the longest run of the current rows stay;
    // every other row moves.
    const QHash<qint64, qsizetype> place = places_of(keys);
    // Patience sorting: `tails[n]` is the current row ending the best rising run of n + 1
    // rows found so far, `previous[i]` the row before row i in its run.
    QList<qsizetype> tails;
    QList<qsizetype> previous(m_keys.size(), -1);
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const qsizetype at = place.value(m_keys.at(i));
        const auto longer = std::ranges::lower_bound(
            tails, at, {}, [&](qsizetype row) { return place.value(m_keys.at(row)); });
        if (longer != tails.begin())
            previous[i] = *(longer - 1);
        if (longer == tails.end())
            tails.append(i);
        else
            *longer = i;
    }
    if (m_keys.size() - tails.size() > kMoveBudget)
        return false;
    QList<bool> stays(m_keys.size(), false);
    for (qsizetype row = tails.isEmpty() ? -1 : tails.back(); row >= 0; row = previous.at(row))
        stays[row] = true;
    QList<qint64> moving;
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (!stays.at(i))
            moving.append(m_keys.at(i));
    std::ranges::sort(moving, {}, [&](qint64 key) { return place.value(key); });
    // In the order of their new places, each row that moves goes right after the row it
    // follows in `keys`, which stays or has moved already; a row that follows none goes first.
    for (const qint64 key : std::as_const(moving)) {
        const qsizetype from = m_keys.indexOf(key);
        const qsizetype at = place.value(key);
        const qsizetype after = at == 0 ? -1 : m_keys.indexOf(keys.at(at - 1));
        const qsizetype before = after + 1;
        if (before == from)
            continue;
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {},
                      static_cast<int>(before));
        const qsizetype to = from < before ? before - 1 : before;
        m_rows->move_row(from, to);
        m_keys.move(from, to);
        endMoveRows();
    }
    return true;
}

template <typename Stays> void RowListModel::remove_rows_not_staying(const Stays& stays) {
    // Going from the last run to the first, the gap is where the next run ends: the rows that
    // stay between two runs cross the gap once, and each run then joins it.
    m_gap_at = m_rows->size();
    m_gap_size = 0;
    QList<qint64> kept;
    kept.reserve(m_keys.size());
    for (qsizetype end = m_keys.size(); end > 0;) {
        if (stays(end - 1)) {
            kept.append(m_keys.at(end - 1));
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && !stays(begin - 1))
            --begin;
        if (m_gap_size > 0)
            for (qsizetype j = m_gap_at; j-- > end;)
                m_rows->move_within(j + m_gap_size, j);
        m_gap_at = end;
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
        m_gap_at = begin;
        m_gap_size += end - begin;
        endRemoveRows();
        end = begin;
    }
    // The gap holds the removed rows (and rows moved from): close it.
    m_rows->remove(m_gap_at, m_gap_size);
    m_gap_at = 0;
    m_gap_size = 0;
    std::reverse(kept.begin(), kept.end());
    m_keys = std::move(kept);
}

QList<RowListModel::Stretch> RowListModel::stretches_within_budget(QList<Stretch> stretches) const {
    // Past the budget only the stretches in sight and the longest others stay (the earlier of
    // equal ones); the rows of the rest go and come back with the rows around them, in a few
    // long runs. Only which stretches stay matters, not their order: a partition and a
    // selection find them without sorting every stretch of a search over thousands of rows.
    if (stretches.size() > kStretchBudget) {
        const auto in_sight = [this](const Stretch& stretch) {
            return m_sight_first >= 0 && stretch.begin <= m_sight_last &&
                   stretch.begin + stretch.size > m_sight_first;
        };
        const auto others = std::partition(stretches.begin(), stretches.end(), in_sight);
        const qsizetype seen = others - stretches.begin();
        const qsizetype longest = std::max<qsizetype>(0, kStretchBudget - seen);
        if (longest < stretches.end() - others)
            std::nth_element(others, others + longest, stretches.end(),
                             [](const Stretch& a, const Stretch& b) {
                                 return a.size != b.size ? a.size > b.size : a.begin < b.begin;
                             });
        stretches.resize(std::min(stretches.size(), seen + longest));
    }
    return stretches;
}

QList<bool> RowListModel::rows_kept_in_place(const QList<qsizetype>& goes_to,
                                             bool& new_order) const {
    new_order = false;
    // Stretches of rows that stay side by side in the old rows and the new ones: between two
    // stretches rows go or come, so each stretch past the first costs a run of signals.
    QList<Stretch> stretches;
    qsizetype last_place = -1;
    bool previous_kept = false;
    for (qsizetype i = 0; i < goes_to.size(); ++i) {
        const qsizetype place = goes_to.at(i);
        if (place < 0) {
            previous_kept = false;
            continue;
        }
        if (place < last_place) {
            // A new order: the rows that stay are reordered as a whole, in place.
            new_order = true;
            QList<bool> all(goes_to.size(), false);
            for (qsizetype j = 0; j < goes_to.size(); ++j)
                all[j] = goes_to.at(j) >= 0;
            return all;
        }
        if (previous_kept && place == last_place + 1)
            ++stretches.back().size;
        else
            stretches.append({i, 1});
        last_place = place;
        previous_kept = true;
    }
    stretches = stretches_within_budget(std::move(stretches));
    QList<bool> stays(goes_to.size(), false);
    for (const Stretch& stretch : stretches)
        std::fill_n(stays.begin() + stretch.begin, stretch.size, true);
    return stays;
}

std::optional<RowListModel::Places> RowListModel::places_in_order(const QList<qint64>& keys) const {
    Places places{QList<qsizetype>(m_keys.size(), -1), QList<qsizetype>(keys.size(), -1)};
    const bool matched = keys.size() <= m_keys.size()
                             ? match_in_order(keys, m_keys, places.comes_from, places.goes_to)
                             : match_in_order(m_keys, keys, places.goes_to, places.comes_from);
    return matched ? std::optional(std::move(places)) : std::nullopt;
}

std::optional<RowListModel::Places> RowListModel::places_by_key(const QList<qint64>& keys) const {
    const QHash<qint64, qsizetype> new_place = places_of(keys);
    if (new_place.size() != keys.size())
        return std::nullopt;
    Places places{QList<qsizetype>(m_keys.size(), -1), QList<qsizetype>(keys.size(), -1)};
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const qsizetype place = new_place.value(m_keys.at(i), -1);
        places.goes_to[i] = place;
        if (place >= 0)
            places.comes_from[place] = i;
    }
    return places;
}

bool RowListModel::take_key_set_of(const QList<qint64>& keys, const Places& places) {
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (places.goes_to.at(i) < 0)
            m_key_set.remove(m_keys.at(i));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (places.comes_from.at(i) >= 0)
            continue;
        // A key that comes and is known already repeats one that stays or came before it.
        const qsizetype known = m_key_set.size();
        m_key_set.insert(keys.at(i));
        if (m_key_set.size() == known)
            return false;
    }
    return true;
}

void RowListModel::reset_to_keys(Rows& incoming, QList<qint64> keys) {
    QSet<qint64> key_set(keys.begin(), keys.end());
    // Keys that repeat, or rows that had none: no row can be told by its key, so none keeps its
    // delegate.
    replace_rows(incoming, false);
    // Keys are only kept when they are unique.
    if (key_set.size() == keys.size()) {
        m_keys = std::move(keys);
        m_key_set = std::move(key_set);
    } else {
        // An update that found a repeated key may have left the set part mended; the keys
        // kept (none after a reset) name it again.
        m_key_set = QSet<qint64>(m_keys.begin(), m_keys.end());
    }
}

void RowListModel::update_rows(Rows& incoming, QList<qint64> keys) {
    if (m_keys.size() != m_rows->size()) {
        reset_to_keys(incoming, std::move(keys));
        return;
    }
    // A search narrowed or widened keeps the order of the rows, and one walk over both lists
    // finds where each row goes; any other change looks every key up.
    std::optional<Places> places = places_in_order(keys);
    if (!places)
        places = places_by_key(keys);
    if (!places || !take_key_set_of(keys, *places)) {
        reset_to_keys(incoming, std::move(keys));
        return;
    }
    QList<qsizetype>& goes_to = places->goes_to;
    const qsizetype count_before = m_rows->size();
    bool new_order = false;
    QList<bool> stays = rows_kept_in_place(goes_to, new_order);
    const std::optional<qint64> focused = m_sight_focused >= 0 && m_sight_focused < m_keys.size()
                                              ? std::optional<qint64>(m_keys.at(m_sight_focused))
                                              : std::nullopt;
    if (m_sight_interchangeable && m_sight_first >= 0)
        hand_leaving_rows_in_sight_over(keys, places->comes_from, goes_to, stays);
    // The rows that stay must be in their new order among themselves before the new keys go in.
    QList<std::pair<qsizetype, qint64>> kept;
    kept.reserve(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (stays.at(i))
            kept.append({goes_to.at(i), m_keys.at(i)});
    remove_rows_not_staying([&stays](qsizetype i) { return stays.at(i); });
    if (!std::ranges::is_sorted(kept)) {
        std::ranges::sort(kept);
        QList<qint64> kept_in_new_order;
        kept_in_new_order.reserve(kept.size());
        for (const auto& [place, key] : std::as_const(kept))
            kept_in_new_order.append(key);
        // Rows in sight handed over may stand out of order among the rows that stay. A new
        // sort takes a layout change; otherwise the rows stay where they are and take the
        // records of the new order, reported as changes, or, should the focused row take
        // another record, a few moves put them in order. A layout change would have the views
        // read every row they hold again.
        if (new_order || (!relabel_rows_in_order(kept_in_new_order, focused) &&
                          !move_rows_into_order(kept_in_new_order)))
            reorder_rows(kept_in_new_order);
    }
    insert_and_update_rows(incoming, keys);
    m_keys = std::move(keys);
    if (m_rows->size() != count_before)
        emit count_changed();
}

void RowListModel::hand_leaving_rows_in_sight_over(const QList<qint64>& keys,
                                                   const QList<qsizetype>& comes_from,
                                                   QList<qsizetype>& goes_to, QList<bool>& stays) {
    const qsizetype first = std::min<qsizetype>(m_sight_first, m_keys.size());
    const qsizetype last = std::min<qsizetype>(m_sight_last, m_keys.size() - 1);
    const qsizetype span = qsizetype{m_sight_last} - m_sight_first + 1;
    // The view stays where it is, or shows the last rows when the rows end before it.
    const qsizetype new_first = std::max<qsizetype>(0, std::min(first, keys.size() - span));
    const qsizetype new_last = std::min(keys.size() - 1, new_first + span - 1);
    if (first > last || new_first > new_last)
        return;
    // Keys are unique, so a row is in sight before (after) exactly when its place is.
    const auto in_old_sight = [&](qsizetype place) { return place >= first && place <= last; };
    const auto in_new_sight = [&](qsizetype place) {
        return place >= new_first && place <= new_last;
    };
    // A row in sight gives its delegate away when it leaves, or when it stays but goes out of
    // sight; the focused row never does, lest its focus pass to another record. Rows that come
    // into sight take them in order.
    QList<qsizetype> givers;
    for (qsizetype i = first; i <= last; ++i)
        if (i != m_sight_focused && !in_new_sight(goes_to.at(i)))
            givers.append(i);
    QList<qsizetype> takers;
    for (qsizetype i = new_first; i <= new_last && takers.size() < givers.size(); ++i)
        if (!in_old_sight(comes_from.at(i)))
            takers.append(i);
    // A row that comes from elsewhere in the list leaves its old place with the giver's key,
    // which no row keeps there, so that place goes; the giver's row, if it stays, comes back
    // where it belongs. Takers come from out of sight, so no giver's place is a taker's.
    for (qsizetype n = 0; n < takers.size(); ++n) {
        const qsizetype at = givers.at(n);
        const qsizetype place = takers.at(n);
        if (const qsizetype before = comes_from.at(place); before >= 0) {
            m_keys[before] = m_keys.at(at);
            goes_to[before] = goes_to.at(at);
            stays[before] = false;
        }
        m_keys[at] = keys.at(place);
        goes_to[at] = place;
        stays[at] = true;
    }
}

void RowListModel::insert_and_update_rows(Rows& incoming, const QList<qint64>& keys) {
    // The gap starts in front of every row with room for all the new ones; going from the first
    // row to the last, each row that stays crosses it once and each run of new rows fills it.
    m_gap_size = keys.size() - m_keys.size();
    m_gap_at = 0;
    m_rows->insert_default(0, m_gap_size);
    qsizetype next_kept = 0;
    for (qsizetype i = 0; i < keys.size();) {
        if (next_kept < m_keys.size() && m_keys.at(next_kept) == keys.at(i)) {
            if (m_gap_size > 0)
                m_rows->move_within(i, i + m_gap_size);
            m_gap_at = i + 1;
            if (!m_rows->equals(i, incoming, i)) {
                const QList<int> roles = changed_roles(m_rows->at(i), incoming.at(i));
                m_rows->take(i, incoming, i);
                emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), roles);
            }
            ++next_kept;
            ++i;
            continue;
        }
        // New keys up to the next row that stays (there is none past the last one).
        const bool kept_follows = next_kept < m_keys.size();
        qsizetype end = i + 1;
        while (end < keys.size() && (!kept_follows || keys.at(end) != m_keys.at(next_kept)))
            ++end;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
        for (qsizetype j = i; j < end; ++j)
            m_rows->take(j, incoming, j);
        m_gap_at = end;
        m_gap_size -= end - i;
        endInsertRows();
        i = end;
    }
    Q_ASSERT(m_gap_size == 0);
    m_gap_at = 0;
}

} // namespace norva::ui
