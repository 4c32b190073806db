# Writes the QML type of one area of the window from its table: its properties (getters,
# setters, change signals), its actions (pure virtual invokable methods that the area's
# controller implements) and a recording double of it for the Qt Quick tests. Runs at configure
# time; the table is a configure dependency, and files are rewritten only when their text
# changes, so an unchanged table recompiles nothing.
#
#   norva_generate_area(TABLE <table> CLASS <Class> QML_NAME <Name> FILE <file_stem>
#                       OUTPUT_DIR <dir> SOURCES_VAR <var> DOUBLE_SOURCES_VAR <var>
#                       [INCLUDES <header>...])
#
# <var> gets the type's header and source (<dir>/areas/<file_stem>.hpp/.cpp); the double's
# files (<file_stem>_double.hpp/.cpp) go to the DOUBLE_SOURCES_VAR, for the test runner only.
# Their text is in area_templates/ beside this file; the table fills in its @names@.
#
# Table rows, one per line ('#' starts a comment line):
#   property | <name> | <type> | <read or write> | <starting value> | <meaning>
#   action   | <name> | <arguments>               | <meaning>
#   signal   | <name> | <arguments>               | <meaning>
# Types: int, id (qint64), float (double), bool, string, strings (QStringList), floats
# (QList<double>), record <Gadget> (a whole value), rows <Gadget> (a RowListModel of that row
# type; the model object never changes, its rows do). `read` properties are written by the
# controller only (QML cannot assign them); `write` ones are also written by QML: a form field
# or a view's own state. A signal is for what only the view can do (the controller emits it; the
# view connects). Arguments: "<type> <name>, ..." with the scalar types. No action or signal may
# be called `x_changed` beside a property `x`: that is the property's own change signal.

set(_NORVA_AREA_SEMICOLON "@NORVA_SEMICOLON@")
set(_NORVA_AREA_TEMPLATES "${CMAKE_CURRENT_LIST_DIR}/area_templates")

function(_norva_area_read_rows path out_var)
    file(READ "${path}" content)
    string(REPLACE ";" "${_NORVA_AREA_SEMICOLON}" content "${content}")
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

function(_norva_area_field line index out_var)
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

# Value and parameter C++ types of a scalar or record type.
function(_norva_area_cpp_type table type value_var param_var)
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
        message(FATAL_ERROR "${table}: unknown type '${type}'")
    endif()
    set(${value_var} "${value}" PARENT_SCOPE)
    set(${param_var} "${param}" PARENT_SCOPE)
endfunction()

# C++ parameter list of "<type> <name>, ..." arguments, and the expressions that record a call
# as [name, arguments...].
function(_norva_area_parameters table name arguments params_var recorded_var)
    set(params "")
    set(recorded "QStringLiteral(\"${name}\")")
    if(NOT arguments STREQUAL "")
        string(REPLACE "," ";" argument_list "${arguments}")
        foreach(argument IN LISTS argument_list)
            string(STRIP "${argument}" argument)
            if(NOT argument MATCHES "^([a-z]+) ([a-z_]+)$")
                message(FATAL_ERROR "${table}: bad argument '${argument}' of ${name}")
            endif()
            set(arg_name "${CMAKE_MATCH_2}")
            _norva_area_cpp_type("${table}" "${CMAKE_MATCH_1}" value param)
            list(APPEND params "${param} ${arg_name}")
            string(APPEND recorded ", QVariant::fromValue(${arg_name})")
        endforeach()
    endif()
    list(JOIN params ", " params)
    set(${params_var} "${params}" PARENT_SCOPE)
    set(${recorded_var} "${recorded}" PARENT_SCOPE)
endfunction()

function(_norva_area_initialiser table type start out_var)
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
        message(FATAL_ERROR "${table}: no starting value allowed for type '${type}'")
    endif()
    set(${out_var} "${init}" PARENT_SCOPE)
endfunction()

function(_norva_area_write path text)
    string(REPLACE "${_NORVA_AREA_SEMICOLON}" ";" text "${text}")
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${text}")
endfunction()

function(norva_generate_area)
    cmake_parse_arguments(ARG "" "TABLE;CLASS;QML_NAME;FILE;OUTPUT_DIR;SOURCES_VAR;DOUBLE_SOURCES_VAR"
        "INCLUDES" ${ARGN})
    set(table "${ARG_TABLE}")
    set(class "${ARG_CLASS}")
    set(double "${ARG_CLASS}Double")
    set(dir "${ARG_OUTPUT_DIR}/areas")
    file(MAKE_DIRECTORY "${dir}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${table}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    file(RELATIVE_PATH table_name "${PROJECT_SOURCE_DIR}" "${table}")

    _norva_area_read_rows("${table}" rows)
    set(decl "")       # Q_PROPERTY lines
    set(access "")     # getters and setters
    set(sigs "")       # change signals
    set(members "")    # data members
    set(ctor "")       # model construction
    set(defs "")       # setter definitions
    set(resets "")     # reset_to_starting_values body
    set(actions "")    # pure virtual actions
    set(overrides "")  # the double's recording overrides
    set(puts "")       # the double's put() branches
    set(names "")
    set(properties "")
    foreach(line IN LISTS rows)
        _norva_area_field("${line}" 0 kind)
        _norva_area_field("${line}" 1 name)
        if(NOT name MATCHES "^[a-z][a-z0-9_]*$" OR name MATCHES "^on")
            message(FATAL_ERROR "${table}: bad name '${name}'")
        endif()
        if(name IN_LIST names)
            message(FATAL_ERROR "${table}: '${name}' listed twice")
        endif()
        list(APPEND names "${name}")
        if(kind STREQUAL "property")
            _norva_area_field("${line}" 2 type)
            _norva_area_field("${line}" 3 mode)
            _norva_area_field("${line}" 4 start)
            _norva_area_field("${line}" 5 meaning)
            if(NOT mode MATCHES "^(read|write)$")
                message(FATAL_ERROR "${table}: property '${name}' is neither read nor write")
            endif()
            string(APPEND access "\n    /// ${meaning}\n")
            if(type MATCHES "^rows ([A-Za-z]+)$")
                set(row "${CMAKE_MATCH_1}")
                if(mode STREQUAL "write")
                    message(FATAL_ERROR "${table}: rows '${name}' are written by the controller only")
                endif()
                string(APPEND decl "    Q_PROPERTY(norva::ui::RowListModel* ${name} READ ${name} CONSTANT)\n")
                string(APPEND access "    RowListModel* ${name}() const { return m_${name}; }\n")
                string(APPEND access "    QList<${row}> ${name}_list() const { return m_${name}->rows<${row}>(); }\n")
                string(APPEND access "    /// Replace every row; rows equal to the current ones change nothing.\n")
                string(APPEND access "    void set_${name}(const QList<${row}>& rows) { m_${name}->replace(rows); }\n")
                string(APPEND members "    RowListModel* m_${name};\n")
                string(APPEND ctor "    , m_${name}(RowListModel::create_for<${row}>(this))\n")
                string(APPEND resets "    set_${name}({});\n")
                string(APPEND puts "    if (name == QLatin1String(\"${name}\")) {\n        set_${name}(gadget_rows<${row}>(value.toList()));\n        return true;\n    }\n")
            else()
                list(APPEND properties "${name}")
                _norva_area_cpp_type("${table}" "${type}" value param)
                _norva_area_initialiser("${table}" "${type}" "${start}" init)
                if(mode STREQUAL "write")
                    string(APPEND decl "    Q_PROPERTY(${value} ${name} READ ${name} WRITE set_${name} NOTIFY ${name}_changed)\n")
                else()
                    string(APPEND decl "    Q_PROPERTY(${value} ${name} READ ${name} NOTIFY ${name}_changed)\n")
                endif()
                if(param MATCHES "^const ")
                    string(APPEND access "    const ${value}& ${name}() const { return m_${name}; }\n")
                else()
                    string(APPEND access "    ${value} ${name}() const { return m_${name}; }\n")
                endif()
                string(APPEND access "    void set_${name}(${param} value);\n")
                string(APPEND sigs "    void ${name}_changed();\n")
                string(APPEND members "    ${value} m_${name}${init};\n")
                if(init STREQUAL "")
                    string(APPEND resets "    set_${name}(${value}{});\n")
                else()
                    string(REGEX REPLACE "^ = " "" start_value "${init}")
                    string(APPEND resets "    set_${name}(${value}(${start_value}));\n")
                endif()
                string(APPEND defs "void ${class}::set_${name}(${param} value) {\n    if (m_${name} == value)\n        return;\n    m_${name} = value;\n    emit ${name}_changed();\n}\n\n")
                if(type STREQUAL "strings")
                    set(converted "value.toStringList()")
                elseif(type STREQUAL "floats")
                    set(converted "doubles_of(value)")
                elseif(type MATCHES "^record ")
                    set(converted "gadget_value<${value}>(value)")
                else()
                    set(converted "value.value<${value}>()")
                endif()
                string(APPEND puts "    if (name == QLatin1String(\"${name}\")) {\n        set_${name}(${converted});\n        return true;\n    }\n")
            endif()
        elseif(kind STREQUAL "action")
            _norva_area_field("${line}" 2 arguments)
            _norva_area_field("${line}" 3 meaning)
            _norva_area_parameters("${table}" "${name}" "${arguments}" params recorded)
            string(APPEND actions "\n    /// ${meaning}\n    Q_INVOKABLE virtual void ${name}(${params}) = 0;\n")
            string(APPEND overrides "    void ${name}(${params}) override { record({${recorded}}); }\n")
        elseif(kind STREQUAL "signal")
            _norva_area_field("${line}" 2 arguments)
            _norva_area_field("${line}" 3 meaning)
            _norva_area_parameters("${table}" "${name}" "${arguments}" params recorded)
            string(APPEND sigs "    /// ${meaning}\n    void ${name}(${params});\n")
        else()
            message(FATAL_ERROR "${table}: a row is a property, an action or a signal, not '${kind}'")
        endif()
    endforeach()

    # Every property `x` but a list of rows comes with the signal `x_changed`: an action or a
    # signal of that name would be a second member of that name, which moc and QML take for one
    # or the other.
    foreach(line IN LISTS rows)
        _norva_area_field("${line}" 0 kind)
        _norva_area_field("${line}" 1 name)
        if(kind MATCHES "^(action|signal)$" AND name MATCHES "^(.+)_changed$")
            set(property_name "${CMAKE_MATCH_1}")
            if(property_name IN_LIST properties)
                message(FATAL_ERROR "${table}: ${kind} '${name}' has the name of the change signal "
                    "of property '${property_name}'; give the ${kind} a name of its own")
            endif()
        endif()
    endforeach()

    if(puts STREQUAL "")
        # An area of actions only has no property to put.
        set(puts "    (void)name;\n    (void)value;\n")
    endif()

    set(includes "")
    foreach(header IN LISTS ARG_INCLUDES)
        string(APPEND includes "#include \"${header}\"\n")
    endforeach()

    # The C++ text is in the templates beside this file; the values above fill their @names@.
    set(qml_name "${ARG_QML_NAME}")
    set(file "${ARG_FILE}")
    foreach(part IN ITEMS area area_double)
        foreach(ext IN ITEMS hpp cpp)
            set(template "${_NORVA_AREA_TEMPLATES}/${part}.${ext}.in")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${template}")
            file(READ "${template}" text)
            string(CONFIGURE "${text}" text @ONLY)
            string(REPLACE "area" "${ARG_FILE}" out_name "${part}")
            _norva_area_write("${dir}/${out_name}.${ext}" "${text}")
        endforeach()
    endforeach()
    set(${ARG_SOURCES_VAR} "${dir}/${ARG_FILE}.hpp" "${dir}/${ARG_FILE}.cpp" PARENT_SCOPE)
    set(${ARG_DOUBLE_SOURCES_VAR} "${dir}/${ARG_FILE}_double.hpp" "${dir}/${ARG_FILE}_double.cpp"
        PARENT_SCOPE)
endfunction()
