#pragma once

#include "ui/areas/app_area.hpp" // generated from app_area.table
#include "ui/common/page_navigator.hpp"

namespace norva::ui {

/// The window-wide state (QML's `App`): the properties of app_area.table, which the shell's
/// controllers write and the window shows, and its two actions.
///
/// `navigate` goes to the navigator the shell hands in (`set_navigator`); with none, asking for
/// a page changes nothing. `focus_navigation` is the view's alone: it emits
/// `navigation_focus_requested`, on which the window moves the keyboard focus.
class AppWindowState : public AppArea {
    Q_OBJECT

  public:
    /// No default argument: Qt 6.4 builds a default-constructible singleton itself and would
    /// ignore `create`, giving QML a second object the shell never sees.
    explicit AppWindowState(QObject* parent);
    ~AppWindowState() override;

    /// Page changes go to `navigator` from now on (nullptr: nowhere). It must outlive this, or
    /// be taken back with `set_navigator(nullptr)` first.
    void set_navigator(PageNavigator* navigator) { m_navigator = navigator; }
    [[nodiscard]] bool has_navigator() const { return m_navigator != nullptr; }

    void navigate(int page) override;
    void focus_navigation() override;

  private:
    PageNavigator* m_navigator = nullptr;
};

} // namespace norva::ui
