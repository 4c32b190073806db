#pragma once

#include <QString>
#include <QtGlobal>
#include <QtQml/qqmlregistration.h>

// Whole-record properties of the window. QML reads and writes their fields
// (`App.inventory_record.name = text` writes the whole record back through the setter, which
// notifies only when some field changed).

namespace norva::ui {

/// Responsibility and references of a server, service or business form.
struct ResponsibilityRecord {
    Q_GADGET
    QML_VALUE_TYPE(responsibilityRecord)
    Q_PROPERTY(QString backup_contact MEMBER backup_contact)
    Q_PROPERTY(QString documentation MEMBER documentation)
    Q_PROPERTY(QString environment MEMBER environment)
    Q_PROPERTY(QString owner MEMBER owner)
    Q_PROPERTY(QString reviewer MEMBER reviewer)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString verification MEMBER verification)
    Q_PROPERTY(int documentation_state MEMBER documentation_state)
    Q_PROPERTY(bool mark_checked MEMBER mark_checked)
  public:
    QString backup_contact;
    QString documentation;
    QString environment;
    QString owner;
    QString reviewer;
    QString source;
    QString verification; ///< the verification line shown under the section
    int documentation_state = 0;
    bool mark_checked = false;
    bool operator==(const ResponsibilityRecord&) const = default;
};

/// The inventory entry open in the record panel.
struct InventoryRecord {
    Q_GADGET
    QML_VALUE_TYPE(inventoryRecord)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString business MEMBER business)
    Q_PROPERTY(QString cdn MEMBER cdn)
    Q_PROPERTY(QString expires MEMBER expires)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(QString parent MEMBER parent)
    Q_PROPERTY(QString ports MEMBER ports)
    Q_PROPERTY(QString protocol MEMBER protocol)
    Q_PROPERTY(QString registered MEMBER registered)
    Q_PROPERTY(QString registrar MEMBER registrar)
    Q_PROPERTY(QString tags MEMBER tags)
    Q_PROPERTY(QString transport MEMBER transport)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(QString verified_at MEMBER verified_at)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(bool has_credentials MEMBER has_credentials)
    Q_PROPERTY(bool pending_confirmation MEMBER pending_confirmation)
  public:
    QString address;
    QString business;
    QString cdn;
    QString expires;
    QString name;
    QString notes;
    QString parent;
    QString ports;
    QString protocol;
    QString registered;
    QString registrar;
    QString tags;
    QString transport;
    QString version;
    QString verified_at;
    qint64 id = 0; ///< 0 while no entry is open
    int kind = 0;  ///< 0 service, 1 domain
    bool has_credentials = false;
    bool pending_confirmation = false;
    bool operator==(const InventoryRecord&) const = default;
};

} // namespace norva::ui
