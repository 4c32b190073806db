import QtQuick
import Norva

// "Restore" of a sites-grid row: the servers grid's button, whose place in the
// 116 px action area and whose request (the row's restore_clicked) are the same.
ServerRowRestoreAction {}
