import QtQuick
import QtTest
import Norva
import NorvaTest

// A first site from the empty store: the Sites page's New site, the form
// typed in, Save; the site is in the store with the choices a new site starts
// with, and in the grid.
Item {
    id: root
    width: 100
    height: 100

    LiveWindow {
        id: live
        test_case: test_case
    }

    TestCase {
        id: test_case
        name: "AddSite"
        when: windowShown

        function test_add_a_site() {
            live.open()
            live.show_page("nav_sites")
            compare(App.current_page, Page.Sites)
            compare(TestStore.sites(), [])
            mouseClick(live.find("new_site_button"))
            const editor = live.find("site_editor")
            verify(editor.item, "the editor opens")
            live.type_into(live.find("name_field", editor.item), "Customer portal")
            live.type_into(live.find("url_field", editor.item), "https://portal.example.com")
            live.type_into(live.find("tags_field", editor.item), "customer, web")
            mouseClick(live.find("save_button", editor.item))

            compare(App.status_is_error, false, App.status_text)
            compare(App.status_text, "Site saved")
            compare(TestStore.sites(), ["Customer portal|https://portal.example.com|Production|Active|customer,web"])
            compare(live.site_names(), ["Customer portal"])
        }

        // New site over a form left scrolled down, whether that form was a new
        // site's or a stored one's, opens the new form at its top, its title
        // whole.
        function test_new_site_opens_the_form_at_its_top_data() {
            return [
                { tag: "over a new form", stored: false },
                { tag: "over a stored site", stored: true },
            ]
        }

        function test_new_site_opens_the_form_at_its_top(data) {
            live.open()
            live.show_page("nav_sites")
            mouseClick(live.find("new_site_button"))
            if (data.stored) {
                const first = live.find("site_editor").item
                live.type_into(live.find("name_field", first), "Customer portal")
                live.type_into(live.find("url_field", first), "https://portal.example.com")
                mouseClick(live.find("save_button", first))
                compare(App.status_is_error, false, App.status_text)
                compare(Number(Sites.editing_site_id) !== 0, true)
            }
            const editor = live.find("site_editor").item
            const scroll = live.find("scroll_area", editor)
            // A window short enough that the form scrolls.
            live.window.height = 640
            tryVerify(() => scroll.contentHeight > scroll.height + 40, 2000, "the form scrolls")
            scroll.contentY = scroll.contentHeight - scroll.height
            verify(scroll.contentY > 40)

            mouseClick(live.find("new_site_button"))
            const form = live.find("site_editor").item
            compare(Number(Sites.editing_site_id), 0)
            const shown = live.find("scroll_area", form)
            tryCompare(shown, "contentY", 0)
            const title = live.find("title", form)
            verify(title.mapToItem(shown, 0, 0).y >= 0, "the title is whole")
            compare(title.text, "Add site")
        }

        function test_a_refused_site_is_not_stored() {
            live.open()
            live.show_page("nav_sites")
            mouseClick(live.find("new_site_button"))
            const editor = live.find("site_editor")
            live.type_into(live.find("name_field", editor.item), "No address")
            mouseClick(live.find("save_button", editor.item))
            compare(App.status_is_error, true)
            compare(TestStore.sites(), [])
            compare(live.site_names(), [])
        }
    }
}
