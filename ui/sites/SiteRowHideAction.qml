import QtQuick
import Norva

// "Hide" of a sites-grid row: the servers grid's button, whose place in the
// 116 px action area and whose request (the row's hide_clicked) are the same.
ServerRowHideAction {}
