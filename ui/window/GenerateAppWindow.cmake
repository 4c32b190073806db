# Writes the property and callback boilerplate of the window state object from the two tables
# beside this file. Runs at configure time (the tables are configure dependencies, so editing
# one regenerates on the next build); files are rewritten only when their text changes, so an
# unchanged table recompiles nothing.
#
#   norva_generate_app_window(PROPERTIES <table> CALLBACKS <table> OUTPUT_DIR <dir>
#                             SOURCES_VAR <var>)
# sets <var> to the four generated files (two headers, two sources) under <dir>/window.

set(_NORVA_SEMICOLON "@NORVA_SEMICOLON@")

# The non-comment lines of a table, as a list. Semicolons inside lines are masked so that the
# list splits only at line ends; `_norva_unmask` puts them back in generated text.
function(_norva_read_table path out_var)
    file(READ "${path}" content)
    string(REPLACE ";" "${_NORVA_SEMICOLON}" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(rows "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        list(APPEND rows "${line}")
    endforeach()
    set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

# Field `index` of a "a | b | c" line, stripped ("" when the line has fewer fields).
function(_norva_field line index out_var)
    string(REPLACE "|" ";" fields "${line}")
    list(LENGTH fields count)
    if(index LESS count)
        list(GET fields ${index} value)
        string(STRIP "${value}" value)
    else()
        set(value "")
    endif()
    set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

# C++ value type and parameter type of a scalar table type.
function(_norva_cpp_type type value_var param_var)
    if(type STREQUAL "int")
        set(value "int")
        set(param "int")
    elseif(type STREQUAL "id")
        set(value "qint64")
        set(param "qint64")
    elseif(type STREQUAL "float")
        set(value "double")
        set(param "double")
    elseif(type STREQUAL "bool")
        set(value "bool")
        set(param "bool")
    elseif(type STREQUAL "string")
        set(value "QString")
        set(param "const QString&")
    elseif(type STREQUAL "strings")
        set(value "QStringList")
        set(param "const QStringList&")
    elseif(type STREQUAL "floats")
        set(value "QList<double>")
        set(param "const QList<double>&")
    elseif(type MATCHES "^record ([A-Za-z]+)$")
        set(value "norva::ui::${CMAKE_MATCH_1}")
        set(param "const norva::ui::${CMAKE_MATCH_1}&")
    else()
        message(FATAL_ERROR "window tables: unknown type '${type}'")
    endif()
    set(${value_var} "${value}" PARENT_SCOPE)
    set(${param_var} "${param}" PARENT_SCOPE)
endfunction()

# C++ initialiser (" = ..." or "") of a starting value.
function(_norva_initialiser type start out_var)
    if(start STREQUAL "")
        if(type MATCHES "^(int|id|float)$")
            set(init " = 0")
        elseif(type STREQUAL "bool")
            set(init " = false")
        else()
            set(init "")
        endif()
    elseif(type MATCHES "^(int|id|float|bool)$")
        set(init " = ${start}")
    elseif(type STREQUAL "string")
        set(init " = QStringLiteral(${start})")
    elseif(type STREQUAL "strings")
        string(REGEX REPLACE "(\"[^\"]*\")" "QStringLiteral(\\1)" items "${start}")
        set(init " = {${items}}")
    elseif(type STREQUAL "floats")
        set(init " = {${start}}")
    else()
        message(FATAL_ERROR "window tables: no starting value allowed for type '${type}'")
    endif()
    set(${out_var} "${init}" PARENT_SCOPE)
endfunction()

# Write `text` to `path` unless the file already holds exactly that text.
function(_norva_write_if_changed path text)
    string(REPLACE "${_NORVA_SEMICOLON}" ";" text "${text}")
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${text}")
endfunction()

function(_norva_generate_properties table dir)
    _norva_read_table("${table}" rows)
    set(decl "")     # Q_PROPERTY lines
    set(access "")   # getters and setter declarations
    set(sigs "")     # change signals
    set(members "")  # data members
    set(ctor "")     # model construction
    set(defs "")     # setter definitions
    set(resets "")   # reset_to_starting_values body
    set(names "")
    foreach(line IN LISTS rows)
        _norva_field("${line}" 0 name)
        _norva_field("${line}" 1 type)
        _norva_field("${line}" 2 start)
        _norva_field("${line}" 3 meaning)
        if(NOT name MATCHES "^[a-z][a-z0-9_]*$" OR name MATCHES "^on")
            message(FATAL_ERROR "window tables: bad property name '${name}'")
        endif()
        if(name IN_LIST names)
            message(FATAL_ERROR "window tables: property '${name}' listed twice")
        endif()
        list(APPEND names "${name}")
        string(APPEND access "\n    /// ${meaning}\n")
        string(APPEND sigs "    void ${name}_changed();\n")
        if(type MATCHES "^rows ([A-Za-z]+)$")
            set(row "${CMAKE_MATCH_1}")
            string(APPEND decl "    Q_PROPERTY(norva::ui::RowListModel* ${name} READ ${name} NOTIFY ${name}_changed)\n")
            string(APPEND access "    RowListModel* ${name}() const { return m_${name}; }\n")
            string(APPEND access "    QList<${row}> ${name}_list() const { return m_${name}->rows<${row}>(); }\n")
            string(APPEND access "    /// Replace every row; always notifies (a new list, even if equal).\n")
            string(APPEND access "    void set_${name}(const QList<${row}>& rows);\n")
            string(APPEND members "    RowListModel* m_${name};\n")
            string(APPEND ctor "    , m_${name}(RowListModel::create_for<${row}>(this))\n")
            string(APPEND defs "void AppWindowProperties::set_${name}(const QList<${row}>& rows)\n{\n    m_${name}->replace(rows);\n    emit ${name}_changed();\n}\n\n")
            string(APPEND resets "    if (m_${name}->count() > 0)\n        set_${name}({});\n")
        else()
            _norva_cpp_type("${type}" value param)
            _norva_initialiser("${type}" "${start}" init)
            string(APPEND decl "    Q_PROPERTY(${value} ${name} READ ${name} WRITE set_${name} NOTIFY ${name}_changed)\n")
            if(param MATCHES "^const ")
                string(APPEND access "    const ${value}& ${name}() const { return m_${name}; }\n")
            else()
                string(APPEND access "    ${value} ${name}() const { return m_${name}; }\n")
            endif()
            string(APPEND access "    void set_${name}(${param} value);\n")
            string(APPEND members "    ${value} m_${name}${init};\n")
            if(init STREQUAL "")
                string(APPEND resets "    set_${name}(${value}{});\n")
            else()
                string(REGEX REPLACE "^ = " "" start_value "${init}")
                string(APPEND resets "    set_${name}(${value}(${start_value}));\n")
            endif()
            string(APPEND defs "void AppWindowProperties::set_${name}(${param} value)\n{\n    if (m_${name} == value)\n        return;\n    m_${name} = value;\n    emit ${name}_changed();\n}\n\n")
        endif()
    endforeach()

    set(header "// Generated from ui/window/app_window_properties.table; edit the table, not this file.
#pragma once

#include \"window/row_list_model.hpp\"
#include \"window/row_records.hpp\"
#include \"window/window_records.hpp\"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// The window's properties: plain values the pages bind to and the shell writes.
class AppWindowProperties : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
${decl}
public:
    explicit AppWindowProperties(QObject* parent = nullptr);

    /// Put every property back to its starting value (lists emptied), notifying each one
    /// that changes; for test fixtures, which share one window object between cases.
    Q_INVOKABLE void reset_to_starting_values();
${access}
signals:
${sigs}
private:
${members}};

} // namespace norva::ui
")
    set(source "// Generated from ui/window/app_window_properties.table; edit the table, not this file.
#include \"window/app_window_properties.hpp\"

namespace norva::ui {

AppWindowProperties::AppWindowProperties(QObject* parent)
    : QObject(parent)
${ctor}{
}

void AppWindowProperties::reset_to_starting_values()
{
${resets}}

${defs}} // namespace norva::ui
")
    _norva_write_if_changed("${dir}/app_window_properties.hpp" "${header}")
    _norva_write_if_changed("${dir}/app_window_properties.cpp" "${source}")
endfunction()

function(_norva_generate_callbacks table dir)
    _norva_read_table("${table}" rows)
    set(access "")
    set(sigs "")
    set(defs "")
    set(all "")
    set(served "")
    set(names "")
    foreach(line IN LISTS rows)
        _norva_field("${line}" 0 name)
        _norva_field("${line}" 1 state)
        _norva_field("${line}" 2 arguments)
        if(NOT name MATCHES "^[a-z][a-z0-9_]*$")
            message(FATAL_ERROR "window tables: bad callback name '${name}'")
        endif()
        if(name IN_LIST names)
            message(FATAL_ERROR "window tables: callback '${name}' listed twice")
        endif()
        if(NOT state MATCHES "^(S|-)$")
            message(FATAL_ERROR "window tables: callback '${name}' is neither S nor -")
        endif()
        list(APPEND names "${name}")
        set(types "")
        set(params "")
        set(forward "")
        if(NOT arguments STREQUAL "")
            string(REPLACE "," ";" argument_list "${arguments}")
            foreach(argument IN LISTS argument_list)
                string(STRIP "${argument}" argument)
                if(NOT argument MATCHES "^([a-z]+) ([a-z_]+)$")
                    message(FATAL_ERROR "window tables: bad argument '${argument}' of ${name}")
                endif()
                set(arg_name "${CMAKE_MATCH_2}")
                _norva_cpp_type("${CMAKE_MATCH_1}" value param)
                list(APPEND types "${value}")
                list(APPEND params "${param} ${arg_name}")
                list(APPEND forward "${arg_name}")
            endforeach()
        endif()
        list(JOIN params ", " params)
        list(JOIN forward ", " forward)
        string(APPEND access "    Q_INVOKABLE void invoke_${name}(${params}) { emit ${name}_requested(${forward}); }\n")
        string(APPEND sigs "    void ${name}_requested(${params});\n")
        string(APPEND all "    {QStringLiteral(\"${name}\"), QMetaMethod::fromSignal(&AppWindowCallbacks::${name}_requested)},\n")
        if(state STREQUAL "S")
            string(APPEND served "        QStringLiteral(\"${name}\"),\n")
        endif()
    endforeach()

    set(header "// Generated from ui/window/app_window_callbacks.table; edit the table, not this file.
#pragma once

#include \"window/app_window_properties.hpp\"

#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// The window's callbacks that the shell serves. QML calls invoke_x(args); that emits
/// x_requested(args), which the controller serving x receives (connected at start-up). A
/// callback nobody receives does nothing; `unreceived_callbacks` lists them.
///
/// QML knows this class as the type `AppWindowState` (the type of `App`), so that a component
/// can declare `property AppWindowState window_state: App`.
class AppWindowCallbacks : public norva::ui::AppWindowProperties {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppWindowState)
    QML_UNCREATABLE(\"The window state is the App singleton\")

public:
    using AppWindowProperties::AppWindowProperties;

    /// Every callback of the table, in table order.
    [[nodiscard]] static QStringList callback_names();
    /// The callbacks whose pages exist: each must have a receiver once start-up has run.
    [[nodiscard]] static QStringList served_callback_names();
    /// The callbacks that have at least one receiver, in table order.
    [[nodiscard]] QStringList received_callbacks() const;
    /// The callbacks that have no receiver, in table order.
    [[nodiscard]] QStringList unreceived_callbacks() const;

${access}
signals:
${sigs}
private:
    [[nodiscard]] bool has_receiver(const QMetaMethod& signal) const;
};

} // namespace norva::ui
")
    set(source "// Generated from ui/window/app_window_callbacks.table; edit the table, not this file.
#include \"window/app_window_callbacks.hpp\"

#include <QMetaMethod>

#include <utility>
#include <vector>

namespace norva::ui {
namespace {

const std::vector<std::pair<QString, QMetaMethod>>& callback_signals()
{
    static const std::vector<std::pair<QString, QMetaMethod>> all = {
${all}    };
    return all;
}

} // namespace

QStringList AppWindowCallbacks::callback_names()
{
    QStringList names;
    for (const auto& [name, signal] : callback_signals())
        names.append(name);
    return names;
}

QStringList AppWindowCallbacks::served_callback_names()
{
    return {
${served}    };
}

bool AppWindowCallbacks::has_receiver(const QMetaMethod& signal) const
{
    // Counted, not guessed: isSignalConnected may answer true for an object QML knows.
    const QByteArray signature = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
    return receivers(signature.constData()) > 0;
}

QStringList AppWindowCallbacks::received_callbacks() const
{
    QStringList names;
    for (const auto& [name, signal] : callback_signals())
        if (has_receiver(signal))
            names.append(name);
    return names;
}

QStringList AppWindowCallbacks::unreceived_callbacks() const
{
    QStringList names;
    for (const auto& [name, signal] : callback_signals())
        if (!has_receiver(signal))
            names.append(name);
    return names;
}

} // namespace norva::ui
")
    _norva_write_if_changed("${dir}/app_window_callbacks.hpp" "${header}")
    _norva_write_if_changed("${dir}/app_window_callbacks.cpp" "${source}")
endfunction()

function(norva_generate_app_window)
    cmake_parse_arguments(ARG "" "PROPERTIES;CALLBACKS;OUTPUT_DIR;SOURCES_VAR" "" ${ARGN})
    set(dir "${ARG_OUTPUT_DIR}/window")
    file(MAKE_DIRECTORY "${dir}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${ARG_PROPERTIES}" "${ARG_CALLBACKS}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    _norva_generate_properties("${ARG_PROPERTIES}" "${dir}")
    _norva_generate_callbacks("${ARG_CALLBACKS}" "${dir}")
    set(${ARG_SOURCES_VAR}
        "${dir}/app_window_properties.hpp" "${dir}/app_window_properties.cpp"
        "${dir}/app_window_callbacks.hpp" "${dir}/app_window_callbacks.cpp" PARENT_SCOPE)
endfunction()
