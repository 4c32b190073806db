#!/usr/bin/env python3
"""Writes the QML type of one area of the window from its table.

The type carries the area's properties (getters, setters that notify only on a real change,
change signals), its actions (pure virtual invokable methods that the area's controller
implements) and its view signals; beside it goes a recording double of it for the Qt Quick
tests. The C++ text is in area_templates/ beside this file; the table fills in its @names@.
A file is rewritten only when its text changes, so an unchanged table recompiles nothing.

    generate_area.py --table T --class C --qml-name N --file F --output-dir D
                     [--table-name NAME] [--include HEADER]...

writes D/areas/F.hpp, F.cpp, F_double.hpp and F_double.cpp. A table it cannot read is refused
with the table's name and line and exit status 1; nothing is written then.

Table rows, one per line ('#' starts a comment line, blank lines are skipped):
    property | <name> | <type> | <read or write> | <starting value> | <meaning>
    action   | <name> | <arguments>               | <meaning>
    signal   | <name> | <arguments>               | <meaning>
A `|` inside a field is written `\\|`. Types: int, id (qint64), float (double), bool, string,
strings (QStringList), floats (QList<double>), record <Gadget> (a whole value), rows <Gadget>
(a RowListModel of that row type; the model object never changes, its rows do). A row or
record type is a Q_GADGET of norva::ui named in letters; an area's own are declared in
ui/common/<area>_records.hpp, which the generated header then includes. Starting values: a
number for int, id and float, true or false for bool, a text in double quotes ("Active") for
string, such values apart by ',' for strings and floats; empty for the type's own (0, false,
empty); none for record and rows. `read` properties are written by the controller only (QML
cannot assign them); `write` ones are also written by QML: a form field or a view's own state.
A signal is for what only the view can do (the controller emits it; the view connects).
Arguments: "<type> <name>, ..." with the scalar types. Names are lower case and never begin
with "on". No action or signal may be called `x_changed` beside a property `x`: that is the
property's own change signal.
"""

from __future__ import annotations

import argparse
import dataclasses
import os
import re
import sys
from pathlib import Path

TEMPLATES = Path(__file__).resolve().parent / "area_templates"

# The fields of each kind of row, after the kind itself.
FIELDS = {
    "property": ("name", "type", "mode", "start", "meaning"),
    "action": ("name", "arguments", "meaning"),
    "signal": ("name", "arguments", "meaning"),
}

SCALAR_TYPES = {
    # table type: (value type, parameter type)
    "int": ("int", "int"),
    "id": ("qint64", "qint64"),
    "float": ("double", "double"),
    "bool": ("bool", "bool"),
    "string": ("QString", "const QString&"),
    "strings": ("QStringList", "const QStringList&"),
    "floats": ("QList<double>", "const QList<double>&"),
}


class TableError(Exception):
    """A table the generator refuses; the text names the table and, where it can, the line."""


@dataclasses.dataclass
class Row:
    line: int
    kind: str
    fields: dict[str, str]

    @property
    def name(self) -> str:
        return self.fields["name"]


def split_fields(text: str) -> list[str]:
    """The fields of a row: split at `|`, with `\\|` standing for a `|` inside a field."""
    fields, current, i = [], [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] == "|":
            current.append("|")
            i += 2
            continue
        if text[i] == "|":
            fields.append("".join(current).strip())
            current = []
        else:
            current.append(text[i])
        i += 1
    fields.append("".join(current).strip())
    return fields


def read_rows(text: str, table: str) -> list[Row]:
    rows = []
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{table}:{number}"
        parts = split_fields(line)
        kind = parts[0]
        if kind not in FIELDS:
            raise TableError(f"{where}: a row is a property, an action or a signal, not '{kind}'")
        names = FIELDS[kind]
        if len(parts) - 1 != len(names):
            raise TableError(
                f"{where}: {'an' if kind == 'action' else 'a'} {kind} row has {len(names)} "
                f"fields after '{kind}' ({', '.join(names)}), this one has {len(parts) - 1}; "
                f"write a '|' inside a field as '\\|'")
        rows.append(Row(number, kind, dict(zip(names, parts[1:]))))
    return rows


# What a refused type is told it could have been.
TYPES_TOLD = ", ".join(SCALAR_TYPES) + ", record <Row>, rows <Row>"
# A row or record type: a Q_GADGET of namespace norva::ui, named in letters only.
GADGET_TOLD = ("takes the name of a Q_GADGET of norva::ui, letters only (e.g. 'rows DueListRow'; "
               "an area's own row types are declared in ui/common/<area>_records.hpp)")


def cpp_type(where: str, type_name: str) -> tuple[str, str]:
    """Value and parameter C++ types of a scalar or record type."""
    if type_name in SCALAR_TYPES:
        return SCALAR_TYPES[type_name]
    record = re.fullmatch(r"record ([A-Za-z]+)", type_name)
    if record:
        value = f"norva::ui::{record.group(1)}"
        return value, f"const {value}&"
    kind = type_name.split(" ")[0]
    if kind in ("record", "rows"):
        raise TableError(f"{where}: bad type '{type_name}': '{kind}' {GADGET_TOLD}")
    raise TableError(f"{where}: unknown type '{type_name}'; a type is one of {TYPES_TOLD}")


def parameters(where: str, name: str, arguments: str) -> tuple[str, str]:
    """The C++ parameter list of "<type> <name>, ..." arguments, and the expressions that
    record a call as [name, arguments...]."""
    params = []
    recorded = f'QStringLiteral("{name}")'
    if arguments:
        for argument in arguments.split(","):
            argument = argument.strip()
            match = re.fullmatch(r"([a-z]+) ([a-z_]+)", argument)
            if not match:
                raise TableError(
                    f"{where}: bad argument '{argument}' of {name}: an argument is '<type> <name>' "
                    f"in lower case, arguments apart by ',' (e.g. 'int record_kind, id id'); "
                    f"its type is one of {', '.join(SCALAR_TYPES)}")
            if match.group(1) not in SCALAR_TYPES:
                raise TableError(
                    f"{where}: argument '{argument}' of {name} has the unknown type "
                    f"'{match.group(1)}'; an argument's type is one of {', '.join(SCALAR_TYPES)}")
            _, param = cpp_type(where, match.group(1))
            params.append(f"{param} {match.group(2)}")
            recorded += f", QVariant::fromValue({match.group(2)})"
    return ", ".join(params), recorded


# The starting values each type may have, as written in a table, and how they are told.
NUMBER = r"-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?"
# A text is written as a C++ literal; no '"' or '\' inside keeps a list of texts splittable.
STRING = r'"[^"\\]*"'
STARTS = {
    "int": (r"-?[0-9]+", "a whole number (e.g. 0, -1)"),
    "id": (r"-?[0-9]+", "a whole number (e.g. 0)"),
    "float": (NUMBER, "a number (e.g. 0, 80.5)"),
    "bool": (r"true|false", "true or false"),
    "string": (STRING, 'a text in double quotes, no \'"\' or \'\\\' inside (e.g. "Active")'),
    "strings": (rf"{STRING}(\s*,\s*{STRING})*",
                "texts in double quotes apart by ',' (e.g. \"Active\", \"Retired\")"),
    "floats": (rf"{NUMBER}(\s*,\s*{NUMBER})*", "numbers apart by ',' (e.g. 120, 80.5)"),
}


def initialiser(where: str, type_name: str, start: str) -> str:
    """The member's initialiser from the table's starting value; one that the type cannot take
    is refused here, where the table's line is known, rather than by the compiler in the
    generated file."""
    if start and type_name in STARTS:
        pattern, told = STARTS[type_name]
        if not re.fullmatch(pattern, start):
            raise TableError(
                f"{where}: starting value '{start}' is no {type_name}: write {told}, "
                f"or leave the field empty for the type's own (0, false, empty)")
    if not start:
        if type_name in ("int", "id", "float"):
            return " = 0"
        if type_name == "bool":
            return " = false"
        return ""
    if type_name in ("int", "id", "float", "bool"):
        return f" = {start}"
    if type_name == "string":
        return f" = QStringLiteral({start})"
    if type_name == "strings":
        items = re.sub(r'("[^"]*")', r"QStringLiteral(\1)", start)
        return f" = {{{items}}}"
    if type_name == "floats":
        return f" = {{{start}}}"
    raise TableError(f"{where}: no starting value allowed for type '{type_name}'")


def put_branch(name: str, assignment: str) -> str:
    return (f'    if (name == QLatin1String("{name}")) {{\n'
            f"        {assignment};\n"
            f"        return true;\n"
            f"    }}\n")


def generate(text: str, table: str, class_name: str, qml_name: str, file_stem: str,
             table_name: str, includes: list[str]) -> dict[str, str]:
    """The four files' names and texts for one table."""
    rows = read_rows(text, table)
    parts = {key: "" for key in ("decl", "access", "sigs", "members", "ctor", "defs", "resets",
                                 "actions", "overrides", "puts")}
    seen: dict[str, int] = {}
    properties = set()
    for row in rows:
        where = f"{table}:{row.line}"
        name = row.name
        if not re.fullmatch(r"[a-z][a-z0-9_]*", name) or name.startswith("on"):
            raise TableError(
                f"{where}: bad name '{name}': a name is lower-case letters, digits and '_', "
                f"begins with a letter and not with 'on' (QML's signal handlers begin so)")
        if name in seen:
            raise TableError(f"{where}: '{name}' listed twice (first on line {seen[name]})")
        seen[name] = row.line
        if row.kind == "property":
            add_property(parts, properties, where, class_name, row.fields)
        else:
            params, recorded = parameters(where, name, row.fields["arguments"])
            meaning = row.fields["meaning"]
            if row.kind == "action":
                parts["actions"] += (f"\n    /// {meaning}\n"
                                     f"    Q_INVOKABLE virtual void {name}({params}) = 0;\n")
                parts["overrides"] += (f"    void {name}({params}) override "
                                       f"{{ record({{{recorded}}}); }}\n")
            else:
                parts["sigs"] += f"    /// {meaning}\n    void {name}({params});\n"

    # Every property `x` but a list of rows comes with the signal `x_changed`: an action or a
    # signal of that name would be a second member of that name, which moc and QML take for one
    # or the other.
    for row in rows:
        match = re.fullmatch(r"(.+)_changed", row.name)
        if row.kind != "property" and match and match.group(1) in properties:
            raise TableError(
                f"{table}:{row.line}: {row.kind} '{row.name}' has the name of the change signal "
                f"of property '{match.group(1)}'; give the {row.kind} a name of its own")

    if not parts["puts"]:
        # An area of actions only has no property to put.
        parts["puts"] = "    (void)name;\n    (void)value;\n"

    values = dict(parts)
    values.update({
        "table_name": table_name,
        "class": class_name,
        "double": f"{class_name}Double",
        "qml_name": qml_name,
        "file": file_stem,
        "includes": "".join(f'#include "{header}"\n' for header in includes),
    })
    files = {}
    for part in ("area", "area_double"):
        for ext in ("hpp", "cpp"):
            template = (TEMPLATES / f"{part}.{ext}.in").read_text(encoding="utf-8")
            out_name = part.replace("area", file_stem)
            files[f"{out_name}.{ext}"] = fill(template, values)
    return files


def add_property(parts: dict[str, str], properties: set[str], where: str, class_name: str,
                 fields: dict[str, str]) -> None:
    name, type_name, mode = fields["name"], fields["type"], fields["mode"]
    if mode not in ("read", "write"):
        raise TableError(f"{where}: property '{name}' is neither read nor write")
    parts["access"] += f"\n    /// {fields['meaning']}\n"
    rows = re.fullmatch(r"rows ([A-Za-z]+)", type_name)
    if rows:
        row = rows.group(1)
        if mode == "write":
            raise TableError(f"{where}: rows '{name}' are written by the controller only")
        if fields["start"]:
            raise TableError(f"{where}: rows '{name}' start empty; leave the starting value out")
        parts["decl"] += f"    Q_PROPERTY(norva::ui::RowListModel* {name} READ {name} CONSTANT)\n"
        parts["access"] += (
            f"    RowListModel* {name}() const {{ return m_{name}; }}\n"
            f"    QList<{row}> {name}_list() const {{ return m_{name}->rows<{row}>(); }}\n"
            f"    /// Replace every row; rows equal to the current ones change nothing.\n"
            f"    void set_{name}(const QList<{row}>& rows) {{ m_{name}->replace(rows); }}\n")
        parts["members"] += f"    RowListModel* m_{name};\n"
        parts["ctor"] += f"    , m_{name}(RowListModel::create_for<{row}>(this))\n"
        parts["resets"] += f"    set_{name}({{}});\n"
        parts["puts"] += put_branch(name, f"set_{name}(gadget_rows<{row}>(value.toList()))")
        return
    properties.add(name)
    value, param = cpp_type(where, type_name)
    init = initialiser(where, type_name, fields["start"])
    write = f" WRITE set_{name}" if mode == "write" else ""
    parts["decl"] += f"    Q_PROPERTY({value} {name} READ {name}{write} NOTIFY {name}_changed)\n"
    if param.startswith("const "):
        parts["access"] += f"    const {value}& {name}() const {{ return m_{name}; }}\n"
    else:
        parts["access"] += f"    {value} {name}() const {{ return m_{name}; }}\n"
    parts["access"] += f"    void set_{name}({param} value);\n"
    parts["sigs"] += f"    void {name}_changed();\n"
    parts["members"] += f"    {value} m_{name}{init};\n"
    if init:
        parts["resets"] += f"    set_{name}({value}({init[len(' = '):]}));\n"
    else:
        parts["resets"] += f"    set_{name}({value}{{}});\n"
    parts["defs"] += (f"void {class_name}::set_{name}({param} value) {{\n"
                      f"    if (m_{name} == value)\n        return;\n"
                      f"    m_{name} = value;\n    emit {name}_changed();\n}}\n\n")
    if type_name == "strings":
        converted = "value.toStringList()"
    elif type_name == "floats":
        converted = "doubles_of(value)"
    elif type_name.startswith("record "):
        converted = f"gadget_value<{value}>(value)"
    else:
        converted = f"value.value<{value}>()"
    parts["puts"] += put_branch(name, f"set_{name}({converted})")


def fill(template: str, values: dict[str, str]) -> str:
    """The template with each @name@ replaced by its value; an unknown @name@ is a fault of
    the template, not of a table."""

    def value_of(match: re.Match[str]) -> str:
        key = match.group(1)
        if key not in values:
            raise TableError(f"template names @{key}@, which the generator does not fill")
        return values[key]

    return re.sub(r"@([a-z_]+)@", value_of, template)


def write_if_changed(path: Path, text: str) -> None:
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    # Written beside and renamed, so a build that stops half way never sees half a file.
    partial = path.with_name(path.name + ".partial")
    partial.write_text(text, encoding="utf-8")
    os.replace(partial, path)


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description="Write an area's QML type from its table.")
    parser.add_argument("--table", required=True)
    parser.add_argument("--class", dest="class_name", required=True)
    parser.add_argument("--qml-name", required=True)
    parser.add_argument("--file", dest="file_stem", required=True)
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--table-name", help="the table as the generated files name it")
    parser.add_argument("--include", action="append", default=[])
    args = parser.parse_args(argv)
    table_name = args.table_name or args.table
    try:
        text = Path(args.table).read_text(encoding="utf-8")
        files = generate(text, table_name, args.class_name, args.qml_name, args.file_stem,
                         table_name, args.include)
    except (OSError, UnicodeDecodeError) as error:
        print(f"{table_name}: cannot read the table: {error}", file=sys.stderr)
        return 1
    except TableError as error:
        print(error, file=sys.stderr)
        return 1
    out_dir = Path(args.output_dir) / "areas"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, text in files.items():
        write_if_changed(out_dir / name, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
