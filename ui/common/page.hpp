#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// The pages of the window, as QML (`Page.Servers`) and C++ (`ui::Page::Servers`) name them.
/// The numbers are those the window has always used for `current_page`.
namespace Page {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Servers = 0,
    Sites = 1,
    Settings = 2,
    Services = 4,
    Domains = 5,
    Businesses = 6,
    Connections = 7,
    Projects = 10,
    Operations = 11,
    Work = 12,
    Due = 13,
};
Q_ENUM_NS(Value)

} // namespace Page

/// The two kinds of inventory entry, as stored (0 service, 1 domain).
namespace RecordKind {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Service = 0,
    Domain = 1,
};
Q_ENUM_NS(Value)

} // namespace RecordKind

} // namespace norva::ui
