# qmllint over every QML file of the module, as the test `qml.lint` runs it (any warning fails).
#
# Qt 6.4's QML tools know no type for qint64 (Qt 6.5 adds it), so each binding to a record id
# would be an "unresolvable type". qmllint therefore reads the module from a copy whose qmldir
# names one more type file declaring that type as a number. The copy is qmllint's alone:
# qmlcachegen compiles against the real module, where the type stays unknown and such bindings
# stay interpreted (compiled against the declared number, Qt 6.4 gets them wrong at run time).
#
#   norva_add_qml_lint(<lint target> MODULE_TARGET <qml module target> MODULE_DIR <dir>
#                      QML_FILES <file>...)
function(norva_add_qml_lint lint_target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MODULE_TARGET;MODULE_DIR" "QML_FILES")
    get_filename_component(module_name ${arg_MODULE_DIR} NAME)
    set(lint_imports ${CMAKE_CURRENT_BINARY_DIR}/qmllint_imports)
    set(missing_types ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/qt64_missing_builtins.qmltypes)
    # Qt's own import folders and the resource files of the module, as Qt's lint target has them.
    _qt_internal_get_main_qt_qml_import_paths(qt_imports)
    list(TRANSFORM qt_imports PREPEND "-I")
    set(qrc_args "--resource=$<JOIN:$<TARGET_PROPERTY:${arg_MODULE_TARGET},_qt_generated_qrc_files>,;--resource=>")
    add_custom_target(${lint_target}
        COMMAND ${CMAKE_COMMAND} -DMODULE_DIR=${arg_MODULE_DIR}
            -DCOPY_DIR=${lint_imports}/${module_name} -DMISSING_TYPES=${missing_types}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QmlLintImports.cmake
        COMMAND $<TARGET_FILE:Qt6::qmllint> --bare -I${lint_imports} ${qt_imports}
            "${qrc_args}" ${arg_QML_FILES}
        COMMAND_EXPAND_LISTS
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        DEPENDS ${arg_QML_FILES} ${missing_types}
        VERBATIM)
    # The module's type files must exist first.
    add_dependencies(${lint_target} ${arg_MODULE_TARGET})
endfunction()
