import QtQuick
import Norva

// "Edit" of a sites-grid row: the servers grid's button, whose place in the
// 116 px action area and whose request (the row's edit_clicked) are the same.
ServerRowEditAction {}
