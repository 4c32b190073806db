import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A one-line field for a secret (an account's user name or password). Like
// WindowTextField it shows `value` and reports every other change of its text,
// typed or set by assistive technology, through `edited`. While `masked` the
// screen shows mask characters, and so does assistive technology: the field's
// value and every piece of its text read over the accessibility bus are the
// mask characters, never the plain text (the program's own accessible node,
// see drawn_control_accessibility), and so are the texts of its change events,
// whoever set the text (masked_text_events). `masked` is true from creation on,
// before `echoMode` follows it: a field made with a secret already in `value`
// counts as masking from its first text. Its `accessible_name` names it, since
// a masked field has no visible text that could.
TextField {
    id: field

    required property string accessible_name
    property string value: ""
    property bool masked: true

    signal edited(string text)

    text: value
    echoMode: masked ? TextInput.Password : TextInput.Normal
    onTextChanged: if (text !== value) edited(text)

    Layout.fillWidth: true
    Layout.minimumWidth: 160

    Accessible.role: Accessible.EditableText
    Accessible.name: accessible_name
    Accessible.passwordEdit: masked
}
