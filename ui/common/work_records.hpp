#pragma once

#include "ui/common/row_records.hpp"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtGlobal>

// The rows of the Work area's list models (Q_GADGETs, so that a RowListModel offers each field
// as a role: a delegate declares `required property string title`). The field names are the
// store's where it has one; a row of the same shape as one of the window's is that row.

namespace norva::ui {

/// One work item as a card of the card list.
struct WorkCardRow {
    Q_GADGET
    Q_PROPERTY(QString checklist MEMBER checklist)
    Q_PROPERTY(QString due_at MEMBER due_at)
    Q_PROPERTY(QString due_label MEMBER due_label)
    Q_PROPERTY(QString kind_label MEMBER kind_label)
    Q_PROPERTY(QString owner MEMBER owner)
    Q_PROPERTY(QString priority MEMBER priority)
    Q_PROPERTY(QString scope MEMBER scope)
    Q_PROPERTY(QString scope_words MEMBER scope_words)
    Q_PROPERTY(QString status_label MEMBER status_label)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString next_status_label MEMBER next_status_label)
    Q_PROPERTY(QString next_status MEMBER next_status)
    Q_PROPERTY(bool can_block MEMBER can_block)
  public:
    QString checklist;  ///< "2/5 checked"
    QString due_at;     ///< as stored
    QString due_label;  ///< "Overdue", "Due today", "Due soon", "Scheduled", ...
    QString kind_label; ///< "Change", "Task", ...
    QString owner;
    QString priority;
    QString scope;        ///< "1P · 2S · 3A", only the kinds present
    QString scope_words;  ///< "Scope: 1 project, 2 servers, 3 project assets"
    QString status_label; ///< "Inbox", "In progress", ...
    QString title;
    qint64 id = 0;
    QString status;            ///< the status word ("in_progress")
    QString next_status_label; ///< the card's status change: "Start", "Done", ...
    QString next_status;       ///< the status word that change sets
    bool can_block = false;    ///< "Block" applies
    bool operator==(const WorkCardRow&) const = default;
};

/// A project or a server offered for the open item's scope: a label, the record's id and
/// whether it is chosen, the shape of every choice list of the window.
using WorkScopeChoice = InventoryChoice;

/// A resource offered for the open item's scope.
struct WorkAssetChoice {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString origin MEMBER origin)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(bool selected MEMBER selected)
  public:
    QString label;
    QString origin; ///< "direct", "manual" or empty
    qint64 id = 0;
    bool selected = false;
    bool operator==(const WorkAssetChoice&) const = default;
};

/// A service, domain or business offered for the open item's scope.
struct WorkLinkedChoice {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString origin MEMBER origin)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(qint64 key MEMBER key)
    Q_PROPERTY(bool selected MEMBER selected)
  public:
    QString label;  ///< "Service · Orders DB"
    QString name;   ///< "Orders DB"
    QString origin; ///< "direct", "manual" or empty
    QString type;   ///< "service", "domain" or "business"
    qint64 id = 0;
    qint64 key = 0; ///< the row's identity: type and id
    bool selected = false;
    bool operator==(const WorkLinkedChoice&) const = default;
};

/// One resource in the open item's scope as edited, of any kind.
struct WorkScopeEntry {
    Q_GADGET
    Q_PROPERTY(QString kind_label MEMBER kind_label)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(qint64 key MEMBER key)
  public:
    QString kind_label; ///< "Server", "Service", "Domain", "Business", "Project asset"
    QString label;
    QString kind; ///< "server", "service", "domain", "business" or "asset"
    qint64 id = 0;
    qint64 key = 0; ///< the row's identity: kind and id
    bool operator==(const WorkScopeEntry&) const = default;
};

/// One potential impact of the open item.
struct WorkImpactSuggestion {
    Q_GADGET
    Q_PROPERTY(QString kind_label MEMBER kind_label)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(qint64 asset_id MEMBER asset_id)
    Q_PROPERTY(QString resource_type MEMBER resource_type)
  public:
    QString
        kind_label; ///< "Domain", "Certificate", "Website", "Service", "Server", "Business", ...
    QString label;  ///< project · resource (kind), or a linked resource's display name
    QString reason; ///< "within 2 relationship hops", "hosted on web-000"
    /// The project resource's id, or for a suggestion over the links the linked resource's.
    qint64 asset_id = 0;
    /// Empty for a project resource; the linked resource's type word ("server", ...) otherwise.
    QString resource_type;
    bool operator==(const WorkImpactSuggestion&) const = default;
};

/// One step of the open item's checklist.
struct ChecklistRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(bool completed MEMBER completed)
  public:
    QString title;
    qint64 id = 0;
    bool completed = false;
    bool operator==(const ChecklistRow&) const = default;
};

} // namespace norva::ui
