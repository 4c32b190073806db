#pragma once

#include "base/app_error.hpp"

#include <cstdint>

namespace norva::ui {

/// What navigation and the workspace switches ask of the controller of a page. A page's
/// controller registers itself with `Navigation` for its page numbers at start-up; a page
/// that has no controller yet simply has no entry action and no records to open.
class PageController {
  public:
    virtual ~PageController() = default;

    /// The user moved to `page` (one of this controller's): run the page's entry action.
    virtual void enter_page(int page) { (void)page; }

    /// Show record `id` of `page`, reached from a reference on another page. A failure is
    /// returned for the caller to show where the reference was; nothing may be changed then.
    [[nodiscard]] virtual Status open_record(int page, std::int64_t id) {
        (void)page;
        (void)id;
        return {};
    }

    /// Empty the record panel of `page` for a new record of its kind.
    virtual void reset_panel(int page) { (void)page; }

    /// The store in use switched (demo opened, reset or left): rebuild from it. A failure
    /// keeps what the page showed and goes to the page's status: the switch itself has
    /// succeeded, and says so before it.
    virtual void workspace_switched() {}
};

} // namespace norva::ui
