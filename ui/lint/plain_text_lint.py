"""Plain-text check of the window's QML (the test `qml.plain_text`).

Names, values and messages reach the window from files, the store and the user. A Qt Quick
text whose format is not plain reads such a text as markup when it looks like markup: bold
type, links, and pictures fetched from any address the text names. This check fails on

- any use of the toolkit's ToolTip (attached, declared or called) outside PlainToolTip.qml,
  the window's one tooltip, whose text is plain;
- a text element (Text, Label, TextEdit, TextArea, or a type of the module built on one)
  whose format is not Text.PlainText, unless its text is a string literal: the text of a
  type's root, and one set from outside, may be anything;
- a toolkit control that draws its text with the style's own element (a button, check box,
  delegate, drop-down), unless it replaces that element (contentItem; a drop-down its
  delegate too).

Usage: plain_text_lint.py FOLDER... (every *.qml below the folders is read as one module).
Each finding is printed as "file:line: what"; the exit status is 1 when there is one.
"""

import pathlib
import re
import sys

TEXT_TYPES = {"Text", "Label", "TextEdit", "TextArea"}
# Controls of QtQuick.Controls whose style draws `text` with an element of its own.
STYLED_TEXT_CONTROLS = {
    "Button", "CheckBox", "RadioButton", "Switch", "ItemDelegate", "CheckDelegate",
    "RadioDelegate", "SwitchDelegate", "SwipeDelegate", "MenuItem", "TabButton",
    "ToolButton", "RoundButton", "DelayButton", "ComboBox",
}
TOOL_TIP_FILE = "PlainToolTip.qml"
PLAIN_FORMAT = re.compile(r"^[A-Za-z]+\.PlainText$")

TOKEN = re.compile(r"""
    (?P<space>[ \t\r]+)
  | (?P<newline>\n)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|`(?:\\.|[^`\\])*`)
  | (?P<name>[A-Za-z_$][\w$]*(?:\.[A-Za-z_$][\w$]*)*)
  | (?P<number>\d[\w.]*)
  | (?P<op>===|!==|==|!=|<=|>=|&&|\|\||=>|\?\?|\?\.|[-+*/%<>=!?:;,.(){}\[\]&|^~])
  | (?P<other>.)
""", re.VERBOSE | re.DOTALL)

# A line ending in one of these, or the next beginning with one, goes on.
CONTINUING = {"+", "-", "*", "/", "%", "&&", "||", "??", "?", ":", "=", "==", "===", "!=",
              "!==", "<", ">", "<=", ">=", "(", "[", ",", ".", "?.", "!", "=>", "&", "|"}


class Token:
    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line


def tokens_of(source):
    out, line = [], 1
    for m in TOKEN.finditer(source):
        kind, text = m.lastgroup, m.group()
        if kind == "newline":
            out.append(Token("newline", text, line))
        elif kind not in ("space", "comment"):
            out.append(Token(kind, text, line))
        line += text.count("\n")
    return out


def is_type_name(token):
    return token.kind == "name" and token.text.split(".")[-1][:1].isupper()


class QmlObject:
    def __init__(self, type_name, line):
        self.type_name, self.line = type_name, line
        self.bindings = {}  # property -> list of value tokens (or "object")
        self.children = []
        self.component_name = None


class Parser:
    def __init__(self, tokens):
        self.t = tokens
        self.i = 0
        self.components = {}

    def peek(self, skip_newlines=True, offset=0):
        j = self.i
        seen = 0
        while j < len(self.t):
            if skip_newlines and self.t[j].kind == "newline":
                j += 1
                continue
            if seen == offset:
                return self.t[j]
            seen += 1
            j += 1
        return None

    def next(self):
        while self.i < len(self.t) and self.t[self.i].kind == "newline":
            self.i += 1
        tok = self.t[self.i] if self.i < len(self.t) else None
        self.i += 1
        return tok

    def skip_balanced(self):
        """Skips a bracketed run that starts at the current token."""
        depth = 0
        while self.i < len(self.t):
            tok = self.t[self.i]
            self.i += 1
            if tok.text in ("{", "(", "["):
                depth += 1
            elif tok.text in ("}", ")", "]"):
                depth -= 1
                if depth == 0:
                    return

    def object_starts(self):
        a, b = self.peek(), self.peek(offset=1)
        if a is None or not is_type_name(a) or b is None:
            return False
        if b.text == "{":
            return True
        # Behavior on x { ... }
        c = self.peek(offset=2)
        d = self.peek(offset=3)
        return b.text == "on" and c is not None and d is not None and d.text == "{"

    def parse_file(self):
        roots = []
        while self.peek() is not None:
            tok = self.peek()
            if tok.text in ("import", "pragma"):
                self.skip_line()
            elif self.object_starts():
                roots.append(self.parse_object())
            else:
                self.next()
        return roots

    def skip_line(self):
        while self.i < len(self.t) and self.t[self.i].kind == "newline":
            self.i += 1
        while self.i < len(self.t) and self.t[self.i].kind != "newline":
            self.i += 1

    def parse_object(self):
        type_tok = self.next()
        obj = QmlObject(type_tok.text, type_tok.line)
        while self.peek().text != "{":
            self.next()
        self.next()  # {
        while True:
            tok = self.peek()
            if tok is None:
                return obj
            if tok.text == "}":
                self.next()
                return obj
            if tok.text == ";" or tok.text == ",":
                self.next()
                continue
            if self.object_starts():
                obj.children.append(self.parse_object())
                continue
            if tok.text == "component":
                self.next()
                name = self.next().text
                self.next()  # :
                child = self.parse_object()
                child.component_name = name
                self.components[name] = child
                obj.children.append(child)
                continue
            if tok.text in ("function", "enum"):
                while self.peek().text != "{":
                    self.next()
                self.skip_balanced_here()
                continue
            if tok.text == "signal":
                self.next()
                self.skip_line()
                continue
            if tok.text in ("property", "readonly", "required", "default"):
                while self.peek().text in ("readonly", "required", "default", "property"):
                    self.next()
                self.next()  # type (or the name of a required property)
                after = self.peek(skip_newlines=False)
                if after is None or after.kind != "name":
                    continue
                name_tok = self.next()
                if self.peek(skip_newlines=False) is not None and \
                        self.peek(skip_newlines=False).text == ":":
                    self.next()
                    self.parse_value(obj, name_tok.text)
                continue
            if tok.kind == "name" and self.peek(offset=1) is not None and \
                    self.peek(offset=1).text == ":":
                name = self.next().text
                self.next()  # :
                self.parse_value(obj, name)
                continue
            self.next()

    def skip_balanced_here(self):
        while self.i < len(self.t) and self.t[self.i].kind == "newline":
            self.i += 1
        self.skip_balanced()

    def parse_value(self, obj, name):
        if self.object_starts():
            child = self.parse_object()
            obj.children.append(child)
            obj.bindings[name] = "object"
            return
        tok = self.peek()
        if tok.text == "{":
            self.skip_balanced_here()
            obj.bindings[name] = "block"
            return
        if tok.text == "[" and self.list_of_objects():
            self.next()
            while self.peek().text != "]":
                if self.object_starts():
                    obj.children.append(self.parse_object())
                else:
                    self.next()
            self.next()
            obj.bindings[name] = "object"
            return
        obj.bindings[name] = self.expression()

    def list_of_objects(self):
        save = self.i
        self.next()
        starts = self.object_starts()
        self.i = save
        return starts

    def expression(self):
        value, depth = [], 0
        while self.i < len(self.t):
            tok = self.t[self.i]
            if depth == 0 and tok.text in (";", "}"):
                break
            if tok.kind == "newline":
                if depth == 0 and not self.continues(value):
                    break
                self.i += 1
                continue
            if tok.text in ("(", "[", "{"):
                depth += 1
            elif tok.text in (")", "]", "}"):
                depth -= 1
            value.append(tok)
            self.i += 1
        return value

    def continues(self, value):
        if value and value[-1].text in CONTINUING:
            return True
        j = self.i
        while j < len(self.t) and self.t[j].kind == "newline":
            j += 1
        return j < len(self.t) and self.t[j].text in CONTINUING - {"(", "["}


def walk(obj):
    yield obj
    for child in obj.children:
        yield from walk(child)


class Module:
    def __init__(self, files):
        self.files = {}
        for path in files:
            parser = Parser(tokens_of(path.read_text(encoding="utf-8")))
            roots = parser.parse_file()
            self.files[path] = (roots[0] if roots else None, parser.components)
        self.types = {p.stem: root for p, (root, _) in self.files.items() if root is not None}

    def definition(self, type_name, components):
        if type_name in components:
            return components[type_name]
        return self.types.get(type_name)

    def chain(self, obj, components):
        """The object and the definitions it builds on, nearest first, and the toolkit type
        at the bottom."""
        seen, chain = set(), [obj]
        while True:
            name = chain[-1].type_name
            base = self.definition(name, components)
            if base is None or base in seen or base is chain[-1]:
                return chain, name.split(".")[-1]
            seen.add(base)
            chain.append(base)

    @staticmethod
    def binding(chain, name):
        for link in chain:
            if name in link.bindings:
                return link.bindings[name]
        return None


def findings_of(folders):
    files = sorted(p for folder in folders for p in pathlib.Path(folder).rglob("*.qml"))
    module = Module(files)
    found = []
    for path in files:
        source = path.read_text(encoding="utf-8")
        if path.name != TOOL_TIP_FILE:
            for tok in tokens_of(source):
                if tok.kind == "name" and tok.text.split(".")[0] == "ToolTip":
                    found.append((path, tok.line, "the toolkit's ToolTip reads its text as "
                                  "markup: use PlainToolTip"))
        root, components = module.files[path]
        if root is None:
            continue
        for obj in walk(root):
            chain, base = module.chain(obj, components)
            text = Module.binding(chain, "text")
            literal = isinstance(text, list) and len(text) == 1 and text[0].kind == "string"
            if base in TEXT_TYPES and not literal:
                fmt = Module.binding(chain, "textFormat")
                plain = isinstance(fmt, list) and len(fmt) == 1 and PLAIN_FORMAT.match(fmt[0].text)
                if not plain:
                    found.append((path, obj.line, f"{obj.type_name} shows a text that may be "
                                  "data without textFormat: Text.PlainText"))
            if base in STYLED_TEXT_CONTROLS and not literal:
                needed = ["contentItem"] + (["delegate"] if base == "ComboBox" else [])
                for name in needed:
                    if Module.binding(chain, name) is None:
                        found.append((path, obj.line, f"{obj.type_name} draws its text with the "
                                      f"style's own element: give it a {name} of plain text"))
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    found = findings_of(argv[1:])
    for path, line, what in found:
        print(f"{path}:{line}: {what}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
