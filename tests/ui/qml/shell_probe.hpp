#pragma once

#include "ui/areas/app_area_double.hpp"

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace norva::test {

/// The shell's side of the window itself, for the tests: it serves the window's two actions
/// as the shell and the window state do, moving to the page asked for (and noting it) and
/// asking the view to move the keyboard focus to the navigation.
class ShellProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList navigations READ navigations NOTIFY changed)
  public:
    ShellProbe(ui::AppAreaDouble& app, QObject* parent) : QObject(parent), m_app(&app) {
        connect(&app, &ui::AppAreaDouble::called, this, &ShellProbe::serve);
    }

    QVariantList navigations() const { return m_navigations; }

    Q_INVOKABLE void clear() {
        m_navigations.clear();
        emit changed();
    }

  signals:
    void changed();

  private:
    void serve(const QVariantList& call) {
        const QString action = call.value(0).toString();
        if (action == QLatin1String("navigate")) {
            const int page = call.value(1).toInt();
            m_navigations.append(page);
            m_app->set_current_page(page);
            emit changed();
        } else if (action == QLatin1String("focus_navigation")) {
            emit m_app->navigation_focus_requested();
        }
    }

    // Both belong to the engine, which may delete the window state first.
    QPointer<ui::AppAreaDouble> m_app;
    QVariantList m_navigations;
};

} // namespace norva::test
