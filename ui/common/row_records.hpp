#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rows that the window's list models carry. Each is a plain value (a Q_GADGET so that a
// RowListModel can offer its fields as roles: a delegate declares `required property string
// name` for the field `name`). Record ids are 64-bit, as the store hands them out.

namespace norva::ui {

/// One table row: the cell texts in column order and the record id.
struct GridRow {
    Q_GADGET
    Q_PROPERTY(QStringList cells MEMBER cells)
    Q_PROPERTY(qint64 id MEMBER id)
  public:
    QStringList cells;
    qint64 id = 0;
    bool operator==(const GridRow&) const = default;
};

/// One row of the servers grid.
struct ServerRow {
    Q_GADGET
    Q_PROPERTY(QString environment MEMBER environment)
    Q_PROPERTY(QString ip_address MEMBER ip_address)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString ports MEMBER ports)
    Q_PROPERTY(QString purpose MEMBER purpose)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString tags MEMBER tags)
    Q_PROPERTY(QStringList custom_values MEMBER custom_values)
    Q_PROPERTY(QStringList extra_cells MEMBER extra_cells)
    Q_PROPERTY(QString record_label MEMBER record_label)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(int port_count MEMBER port_count)
  public:
    QString environment;
    QString ip_address;
    QString name;
    QString ports;
    QString purpose;
    QString status;
    QString tags;
    QStringList custom_values; ///< one per visible custom column, in column order
    QStringList extra_cells;
    /// How the row's buttons name the server: its name, and its address after it ("web-01 ·
    /// 10.0.0.1") when another server of the same list has that name too.
    QString record_label;
    qint64 id = 0;
    int port_count = 0;
    bool operator==(const ServerRow&) const = default;
};

/// One row of the sites grid; `tags` are joined with ", ".
struct SiteRow {
    Q_GADGET
    Q_PROPERTY(QString environment MEMBER environment)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString purpose MEMBER purpose)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString tags MEMBER tags)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(qint64 id MEMBER id)
  public:
    QString environment;
    QString name;
    QString purpose;
    QString status;
    QString tags;
    QString url;
    qint64 id = 0;
    bool operator==(const SiteRow&) const = default;
};

/// One endpoint row of the Ports dialog.
struct EndpointRow {
    Q_GADGET
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString command MEMBER command)
    Q_PROPERTY(QString port MEMBER port)
    Q_PROPERTY(QString protocol MEMBER protocol)
    Q_PROPERTY(QString purpose MEMBER purpose)
    Q_PROPERTY(QString service_protocol MEMBER service_protocol)
    Q_PROPERTY(QString transport MEMBER transport)
    Q_PROPERTY(qint64 id MEMBER id)
  public:
    QString address;
    QString command;
    QString port;
    QString protocol;
    QString purpose;
    /// What the server's service on the port names, where the port itself names no protocol.
    QString service_protocol;
    QString transport;
    qint64 id = 0;
    bool operator==(const EndpointRow&) const = default;
};

/// One entry of a choice list of the inventory editor (hosting servers, relation targets).
struct InventoryChoice {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(bool selected MEMBER selected)
  public:
    QString label;
    qint64 id = 0;
    bool selected = false;
    bool operator==(const InventoryChoice&) const = default;
};

/// One listed inventory entry or service relation of the record panel.
struct InventoryDetailRow {
    Q_GADGET
    Q_PROPERTY(QStringList servers MEMBER servers)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString tags MEMBER tags)
    Q_PROPERTY(QString updated MEMBER updated)
    Q_PROPERTY(QString verification MEMBER verification)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(bool pending MEMBER pending)
    Q_PROPERTY(bool checked MEMBER checked)
  public:
    QStringList servers;
    QString title;
    QString detail;
    QString subtitle;
    QString tags;
    QString updated;
    QString verification;
    qint64 id = 0;
    bool pending = false;
    bool checked = false;
    bool operator==(const InventoryDetailRow&) const = default;
};

/// One row of the Projects view.
struct ProjectRow {
    Q_GADGET
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString launch_at MEMBER launch_at)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString priority MEMBER priority)
    Q_PROPERTY(QString start_at MEMBER start_at)
  public:
    QString description;
    QString launch_at;
    QString name;
    QString priority;
    QString start_at;
    bool operator==(const ProjectRow&) const = default;
};

/// One row of the Operations view.
struct OperationRow {
    Q_GADGET
    Q_PROPERTY(QString channel MEMBER channel)
    Q_PROPERTY(QString media MEMBER media)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString publish_at MEMBER publish_at)
  public:
    QString channel;
    QString media;
    QString name;
    QString publish_at;
    bool operator==(const OperationRow&) const = default;
};

/// One source column of the import dialog's mapping.
struct ImportColumnRow {
    Q_GADGET
    Q_PROPERTY(QString examples MEMBER examples)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(int column MEMBER column)
    Q_PROPERTY(int target MEMBER target)
  public:
    QString examples;
    QString header;
    int column = 0;
    int target = 0;
    bool operator==(const ImportColumnRow&) const = default;
};

/// One drawn node of the Connections map.
struct ConnectionNode {
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
  public:
    QString kind;
    QString title;
    QString subtitle;
    qint64 id = 0;
    double x = 0;
    double y = 0;
    bool operator==(const ConnectionNode&) const = default;
};

/// One drawn edge of the Connections map.
struct ConnectionEdge {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString source_key MEMBER source_key)
    Q_PROPERTY(QString target_key MEMBER target_key)
    Q_PROPERTY(qint64 link_id MEMBER link_id)
    Q_PROPERTY(double source_lane_x MEMBER source_lane_x)
    Q_PROPERTY(double target_lane_x MEMBER target_lane_x)
    Q_PROPERTY(double corridor_y MEMBER corridor_y)
    Q_PROPERTY(double start_x MEMBER start_x)
    Q_PROPERTY(double start_y MEMBER start_y)
    Q_PROPERTY(double end_x MEMBER end_x)
    Q_PROPERTY(double end_y MEMBER end_y)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(bool target_on_right MEMBER target_on_right)
    Q_PROPERTY(bool structural MEMBER structural)
  public:
    QString label;
    QString description;
    QString source_key;
    QString target_key;
    qint64 link_id = 0;
    double source_lane_x = 0;
    double target_lane_x = 0;
    double corridor_y = 0;
    double start_x = 0;
    double start_y = 0;
    double end_x = 0;
    double end_y = 0;
    bool shown = false;
    bool target_on_right = false;
    bool structural = false;
    bool operator==(const ConnectionEdge&) const = default;
};

/// One entry of a drop-down (`IdChoiceBox`): the text it shows and what it stands for, a
/// resource key ("server:2") or a record id, whichever the list is kept by. A list of them is
/// updated by `update_key`, so a chosen entry keeps its place for the view while others come
/// and go.
struct ChoiceRow {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(qint64 id MEMBER id)
  public:
    QString text;
    QString key;
    qint64 id = 0;
    bool operator==(const ChoiceRow&) const = default;

    /// The row's key for `RowListModel::update_by_key`: its id when it has no key. Two keys
    /// that hash alike only cost the update its keys (the model is reset once).
    static qint64 update_key(const ChoiceRow& row) {
        return row.key.isEmpty() ? row.id : static_cast<qint64>(qHash(row.key));
    }
};

} // namespace norva::ui
