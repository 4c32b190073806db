#pragma once

#include "window/app_window_state.hpp"

#include <QMetaProperty>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

/// The record editor's side of the shell, for its tests: fills the list models QML cannot
/// build, and records every callback the editor invokes as [name, arguments...].
class RecordEditorProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList calls READ calls NOTIFY changed)
  public:
    RecordEditorProbe(norva::ui::AppWindowState& state, QObject* parent)
        : QObject(parent), m_state(state) {
        using W = norva::ui::AppWindowCallbacks;
        norva::ui::AppWindowState* s = &m_state;
        connect(s, &W::copy_text_requested, this,
                [this](QString text, QString label) { add({"copy_text", text, label}); });
        connect(s, &W::copy_secret_requested, this,
                [this](bool secret) { add({"copy_secret", secret}); });
        connect(s, &W::unlock_credentials_requested, this, [this] { add({"unlock_credentials"}); });
        connect(s, &W::open_service_requested, this, [this] { add({"open_service"}); });
        connect(s, &W::add_service_relation_requested, this,
                [this] { add({"add_service_relation"}); });
        connect(s, &W::remove_service_relation_requested, this,
                [this](qint64 id) { add({"remove_service_relation", id}); });
        connect(s, &W::open_documentation_link_requested, this,
                [this](QString url) { add({"open_documentation_link", url}); });
    }

    QVariantList calls() const { return m_calls; }

    Q_INVOKABLE void clear() {
        m_calls.clear();
        emit changed();
    }

    /// The server picker's rows, from maps of InventoryChoice's field names.
    Q_INVOKABLE void set_host_choices(const QVariantList& rows) {
        m_state.set_inventory_host_choices(records<norva::ui::InventoryChoice>(rows));
    }
    /// The relation targets: choices and their labels together, as the refresh fills them.
    Q_INVOKABLE void set_relation_targets(const QStringList& labels) {
        QList<norva::ui::InventoryChoice> choices;
        for (qsizetype i = 0; i < labels.size(); ++i)
            choices.append({.label = labels[i], .id = 100 + i});
        m_state.set_relation_target_choices(choices);
        m_state.set_inventory_text_choices(labels);
    }
    /// The open service's relation rows, from maps of InventoryDetailRow's field names.
    Q_INVOKABLE void set_relation_rows(const QVariantList& rows) {
        m_state.set_inventory_detail_rows_b(records<norva::ui::InventoryDetailRow>(rows));
    }

  signals:
    void changed();

  private:
    template <typename Row> static QList<Row> records(const QVariantList& rows) {
        QList<Row> out;
        for (const QVariant& value : rows) {
            const QVariantMap map = value.toMap();
            Row row;
            for (int i = 0; i < Row::staticMetaObject.propertyCount(); ++i) {
                const QMetaProperty field = Row::staticMetaObject.property(i);
                const auto found = map.constFind(QString::fromLatin1(field.name()));
                if (found != map.constEnd())
                    field.writeOnGadget(&row, *found);
            }
            out.append(std::move(row));
        }
        return out;
    }

    void add(QVariantList call) {
        m_calls.append(QVariant(call));
        emit changed();
    }

    norva::ui::AppWindowState& m_state;
    QVariantList m_calls;
};
