#pragma once

#include "window/app_window_state.hpp"

#include <QObject>
#include <QVariantList>

namespace norva::test {

/// Stand-ins for the shell's handlers that the window's own markup invokes.
class ShellProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList navigations READ navigations NOTIFY changed)
    Q_PROPERTY(int saved_preferences READ saved_preferences NOTIFY changed)
  public:
    ShellProbe(ui::AppWindowState& state, QObject* parent) : QObject(parent) {
        // Like the shell's navigation handler, it moves to the page it is asked for.
        using ui::AppWindowCallbacks;
        connect(&state, &AppWindowCallbacks::navigate_requested, this, [this, &state](int page) {
            m_navigations.append(page);
            state.set_current_page(page);
            emit changed();
        });
        connect(&state, &AppWindowCallbacks::save_preferences_requested, this,
                [this, &state](int, int, int, bool, bool, bool, int, int) {
                    ++m_saved_preferences;
                    if (m_fail_saves) {
                        state.set_status_text(QStringLiteral("Database error: disk full"));
                        state.set_status_is_error(true);
                    } else {
                        state.set_status_text(QStringLiteral("Preferences saved"));
                        state.set_status_is_error(false);
                    }
                    emit changed();
                });
    }

    QVariantList navigations() const { return m_navigations; }
    int saved_preferences() const { return m_saved_preferences; }

    Q_INVOKABLE void clear() {
        m_navigations.clear();
        m_saved_preferences = 0;
        m_fail_saves = false;
        emit changed();
    }

    /// From now on the stand-in save reports a failure (until clear()).
    Q_INVOKABLE void fail_saves() { m_fail_saves = true; }

  signals:
    void changed();

  private:
    QVariantList m_navigations;
    int m_saved_preferences = 0;
    bool m_fail_saves = false;
};

} // namespace norva::test
