#pragma once

#include "window/app_window_state.hpp"

#include <QObject>
#include <QVariantList>

namespace norva::test {

/// Stand-ins for the shell's handlers that the window's own markup invokes.
class ShellProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList navigations READ navigations NOTIFY changed)
  public:
    ShellProbe(ui::AppWindowState& state, QObject* parent) : QObject(parent) {
        // Like the shell's navigation handler, it moves to the page it is asked for.
        using ui::AppWindowCallbacks;
        connect(&state, &AppWindowCallbacks::navigate_requested, this, [this, &state](int page) {
            m_navigations.append(page);
            state.set_current_page(page);
            emit changed();
        });
    }

    QVariantList navigations() const { return m_navigations; }

    Q_INVOKABLE void clear() {
        m_navigations.clear();
        emit changed();
    }

  signals:
    void changed();

  private:
    QVariantList m_navigations;
};

} // namespace norva::test
