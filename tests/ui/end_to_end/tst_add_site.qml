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
