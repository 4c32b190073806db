#pragma once

#include "ui/window/app_window_state.hpp"

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace norva::test {

/// The shell's side of the window itself, for the tests: it serves the window's navigation as
/// the shell does, moving to the page asked for, and notes each page asked for.
class ShellProbe : public QObject, public ui::PageNavigator {
    Q_OBJECT
    Q_PROPERTY(QVariantList navigations READ navigations NOTIFY changed)
  public:
    ShellProbe(ui::AppWindowState& state, QObject* parent) : QObject(parent), m_state(&state) {
        state.set_navigator(this);
    }
    // Both belong to the engine, which may delete the window state first.
    ~ShellProbe() override {
        if (m_state)
            m_state->set_navigator(nullptr);
    }
    ShellProbe(const ShellProbe&) = delete;
    ShellProbe& operator=(const ShellProbe&) = delete;

    void navigate(int page) override {
        m_navigations.append(page);
        if (m_state)
            m_state->set_current_page(page);
        emit changed();
    }

    QVariantList navigations() const { return m_navigations; }

    Q_INVOKABLE void clear() {
        m_navigations.clear();
        emit changed();
    }

  signals:
    void changed();

  private:
    QPointer<ui::AppWindowState> m_state;
    QVariantList m_navigations;
};

} // namespace norva::test
