import QtQuick
import Norva

// The conditional children of the window, in stacking order: the pages of
// `current_page`, the editors beside them, then the dialogs and notices that
// do not depend on the page. Each one exists only while its condition holds,
// so leaving a page destroys it with all state not kept in `App`.
//
// Every child fills this host (the whole window) and places its own content
// inside it, e.g. the Servers page at (184, 80) with height H - 104. A child
// that has nothing at a point leaves the pointer to the elements below.
Item {
    id: host

    function is_page(page) {
        return Math.abs(App.current_page - page) < 1e-6
    }

    function is_nonzero(value) {
        return Math.abs(value) >= 1e-6
    }

    component Child: Loader {
        anchors.fill: parent
    }

    Child {
        objectName: "relationships_page"
        active: host.is_page(6) || host.is_page(7)
        sourceComponent: Item {
            RelationshipsPage {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "inventory_page"
        active: host.is_page(4) || host.is_page(5)
        sourceComponent: Item {
            InventoryPage {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "servers_page"
        active: host.is_page(0)
        sourceComponent: Item {
            ServersPage {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "server_editor"
        active: host.is_page(0) && Servers.show_server_editor
        sourceComponent: ServerEditorPanel {}
    }
    Child {
        objectName: "sites_page"
        active: host.is_page(1)
        sourceComponent: Item {
            SitesPage {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "site_editor"
        active: host.is_page(1) && Sites.show_site_editor
        sourceComponent: SiteEditor {}
    }
    Child {
        objectName: "settings_page"
        active: host.is_page(2)
        sourceComponent: Item {
            SettingsPage {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "projects_view"
        active: host.is_page(10)
        sourceComponent: Item {
            ProjectsView {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "operations_view"
        active: host.is_page(11)
        sourceComponent: Item {
            OperationsView {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "work_inbox_page"
        active: host.is_page(12)
        sourceComponent: Item {
            WorkInboxPage {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "due_page"
        active: host.is_page(13)
        sourceComponent: Item {
            DuePage {
                objectName: "content"
            }
        }
    }
    Child {
        objectName: "work_checklist_dialog"
        active: Work.work_checklist_open
        sourceComponent: WorkChecklistDialog {}
    }
    Child {
        objectName: "hide_server_confirm"
        active: host.is_nonzero(Servers.pending_hide_server_id)
        sourceComponent: HideServerConfirm {}
    }
    Child {
        objectName: "hide_site_confirm"
        active: host.is_nonzero(Sites.pending_hide_site_id)
        sourceComponent: HideSiteConfirm {}
    }
    Child {
        objectName: "hide_inventory_confirm"
        active: host.is_nonzero(Inventory.pending_hide_inventory_id)
        sourceComponent: HideInventoryConfirm {}
    }
    Child {
        objectName: "copy_notice"
        active: App.copied_notice !== ""
        sourceComponent: Item {
            CopyNotice {
                objectName: "notice"
                text: App.copied_notice
            }
        }
    }
    Child {
        objectName: "import_dialog"
        active: Import.show_import
        sourceComponent: Item {}
    }
    Child {
        objectName: "cell_editor"
        active: App.edit_cell_column_index >= 0
        sourceComponent: CellEditorDialog {}
    }
}
