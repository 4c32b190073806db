import QtQuick
import QtQuick.Controls
import Norva

// The Settings page: the title, a scrolling column of four sections
// (Appearance; Managed choices beside Server fields; Import, backup, and demo)
// and a footer with the page's note and "Save settings". The page keeps no
// state of its own: every value lives in `App`, so a page built again shows
// the same values, scrolled to the top.
//
// Sizes follow the window and the text size: b is the base text size and
// G = 10 × (b − 11). A hint or note that wraps to more lines than its place
// holds pushes what follows it down (and the sections grow), so nothing
// overlaps in a narrow window or at the Large text size.
Item {
    id: page
    objectName: "settings_page_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real page_width: window_width - 208
    readonly property real b: AppTheme.base_size
    readonly property real growth: 10 * (b - 11)
    readonly property real middle_width: (page_width - 16) / 2
    // The extra height the two middle sections need for their wrapped hints;
    // both grow alike, so their row stays even.
    readonly property real middle_extra: Math.max(managed.extra_height, fields.extra_height)
    readonly property real content_height: import_section.y + import_section.height + 62

    x: 184
    y: 80
    width: page_width
    height: window_height - 104

    PageTitle {
        objectName: "title"
        text: "Settings"
        font.pixelSize: App.font_size_step <= 2 ? 3 * App.font_size_step + 22 : 2 * App.font_size_step + 24
    }

    SectionLabel {
        objectName: "subtitle"
        y: 40
        text: "DISPLAY / CUSTOM FIELDS / BACKUPS"
        font.pixelSize: page.b - 1
    }

    // Tab to a control below the fold ("Open demo") scrolls it into sight.
    FocusInSight {
        flickable: scroll
    }

    Flickable {
        id: scroll
        objectName: "scroll_area"
        y: 74
        width: page.page_width
        height: Math.max(0, page.window_height - 248)
        clip: true
        contentWidth: width
        contentHeight: page.content_height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            objectName: "vertical_scroll_bar"
            policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            Accessible.ignored: true
        }

        Item {
            objectName: "content"
            width: page.page_width
            height: page.content_height

            SettingsAppearanceSection {
                id: appearance
                objectName: "appearance_section"
                width: page.page_width
            }

            ManagedChoicesSection {
                id: managed
                objectName: "managed_choices_section"
                y: appearance.height + 16
                width: page.middle_width
                height: 224 + page.middle_extra
            }

            ServerFieldsSection {
                id: fields
                objectName: "server_fields_section"
                x: page.middle_width + 16
                y: appearance.height + 16
                width: page.middle_width
                height: 224 + page.middle_extra
            }

            ImportBackupDemoSection {
                id: import_section
                objectName: "import_section"
                y: managed.y + managed.height + 16
                width: page.page_width
            }
        }
    }

    SettingsFooter {
        objectName: "footer"
        y: page.height - 64
        width: page.page_width
    }
}
