#pragma once

#include "ui/common/page_controller.hpp"
#include "ui/window/app_window_state.hpp"

#include <map>
#include <vector>

namespace norva::ui {

/// Moves between pages: the window's navigator, which hands each page's entry action, record
/// openings and panel resets to the controller registered for that page.
class Navigation : public ui::PageNavigator {
  public:
    /// Becomes `window`'s navigator until destroyed.
    explicit Navigation(ui::AppWindowState& window);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    /// Make `controller` the one of `page` (replacing any earlier one). It must outlive this.
    void register_page(int page, PageController& controller);
    /// Every distinct registered controller, in the order of first registration.
    [[nodiscard]] const std::vector<PageController*>& controllers() const { return m_order; }

    /// Switch the page, run the page's entry action and empty the status text.
    void navigate(int page) override;

    /// Empty the record panel of `page` (through its controller, when it has one).
    void reset_panel(int page);

  private:
    [[nodiscard]] PageController* controller_of(int page) const;

    ui::AppWindowState& m_window;
    std::map<int, PageController*> m_pages;
    std::vector<PageController*> m_order;
};

} // namespace norva::ui
