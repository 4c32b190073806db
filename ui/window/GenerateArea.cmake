# Writes the QML type of one area of the window, and its recording double for the Qt Quick
# tests, from the area's table, by running generate_area.py beside this file (its text says
# what a table holds). Runs at configure time; the table, the templates and the generator are
# configure dependencies, and files are rewritten only when their text changes, so an unchanged
# table recompiles nothing. A table the generator refuses stops the configure with the
# generator's words, which name the table and its line.
#
#   norva_generate_area(TABLE <table> CLASS <Class> QML_NAME <Name> FILE <file_stem>
#                       OUTPUT_DIR <dir> SOURCES_VAR <var> DOUBLE_SOURCES_VAR <var>
#                       [INCLUDES <header>...])
#
# <var> gets the type's header and source (<dir>/areas/<file_stem>.hpp/.cpp); the double's
# files (<file_stem>_double.hpp/.cpp) go to the DOUBLE_SOURCES_VAR, for the test runner only.

set(NORVA_AREA_GENERATOR "${CMAKE_CURRENT_LIST_DIR}/generate_area.py")
file(GLOB _norva_area_templates "${CMAKE_CURRENT_LIST_DIR}/area_templates/*.in")

function(norva_generate_area)
    cmake_parse_arguments(ARG "" "TABLE;CLASS;QML_NAME;FILE;OUTPUT_DIR;SOURCES_VAR;DOUBLE_SOURCES_VAR"
        "INCLUDES" ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${ARG_TABLE}" "${NORVA_AREA_GENERATOR}" ${_norva_area_templates})
    file(RELATIVE_PATH table_name "${PROJECT_SOURCE_DIR}" "${ARG_TABLE}")
    set(includes "")
    foreach(header IN LISTS ARG_INCLUDES)
        list(APPEND includes --include "${header}")
    endforeach()
    execute_process(
        COMMAND "${Python3_EXECUTABLE}" "${NORVA_AREA_GENERATOR}" --table "${ARG_TABLE}"
            --table-name "${table_name}" --class "${ARG_CLASS}" --qml-name "${ARG_QML_NAME}"
            --file "${ARG_FILE}" --output-dir "${ARG_OUTPUT_DIR}" ${includes}
        RESULT_VARIABLE result ERROR_VARIABLE refusal)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${refusal}")
    endif()
    set(dir "${ARG_OUTPUT_DIR}/areas")
    set(${ARG_SOURCES_VAR} "${dir}/${ARG_FILE}.hpp" "${dir}/${ARG_FILE}.cpp" PARENT_SCOPE)
    set(${ARG_DOUBLE_SOURCES_VAR} "${dir}/${ARG_FILE}_double.hpp" "${dir}/${ARG_FILE}_double.cpp"
        PARENT_SCOPE)
endfunction()
