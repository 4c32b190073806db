#pragma once

namespace norva::ui {

/// Whoever moves the window between pages: the window's `Navigation`, or a test's stand-in.
class PageNavigator {
  public:
    virtual ~PageNavigator() = default;

    /// Show `page` (a `Page` value), running whatever the page does on entry.
    virtual void navigate(int page) = 0;

  protected:
    PageNavigator() = default;
    PageNavigator(const PageNavigator&) = default;
    PageNavigator& operator=(const PageNavigator&) = default;
};

} // namespace norva::ui
