# Runs the area generator over small planted tables and checks which ones it refuses:
#   cmake -DGENERATOR=<GenerateArea.cmake> -DWORK_DIR=<scratch folder> -P generate_area_test.cmake
# Each case runs in a cmake of its own, since a refusal is a FATAL_ERROR.
cmake_minimum_required(VERSION 3.25)

if(DEFINED CASE_TABLE)
    # One case: generate from the table given.
    set(PROJECT_SOURCE_DIR "${WORK_DIR}")
    include("${GENERATOR}")
    norva_generate_area(TABLE "${CASE_TABLE}" CLASS PlantedArea QML_NAME Planted
        FILE planted_area OUTPUT_DIR "${WORK_DIR}/out" SOURCES_VAR sources
        DOUBLE_SOURCES_VAR doubles)
    return()
endif()

# name | table rows ('\n' between rows) | the refusal's text, or empty where the table is fine
set(cases
    "action_named_like_a_change_signal|property | search | string | read | | typed\naction | search_changed | string text | typed|action 'search_changed' has the name of the change signal of property 'search'"
    "action_listed_before_its_property|action | sort_changed | int key | sorted\nproperty | sort | int | read | 0 | key|action 'sort_changed' has the name of the change signal of property 'sort'"
    "signal_named_like_a_change_signal|property | shown | bool | write | | shown\nsignal | shown_changed | | shown|signal 'shown_changed' has the name of the change signal of property 'shown'"
    "change_without_such_property|property | preview | bool | read | | on\naction | theme_changed | string theme | picked|"
    "rows_have_no_change_signal|property | items | rows PlantedRow | read | | rows\naction | items_changed | | reload|")

set(failures "")
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(LENGTH parts count)
    math(EXPR last "${count} - 1")
    list(GET parts ${last} refusal)
    math(EXPR rows_end "${last} - 1")
    list(SUBLIST parts 1 ${rows_end} row_parts)
    list(JOIN row_parts "|" rows)
    string(REPLACE "\\n" "\n" rows "${rows}")
    set(table "${WORK_DIR}/${name}_area.table")
    file(WRITE "${table}" "${rows}\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DGENERATOR=${GENERATOR} -DWORK_DIR=${WORK_DIR}
        -DCASE_TABLE=${table} -P "${CMAKE_CURRENT_LIST_FILE}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    if(refusal STREQUAL "")
        if(NOT result EQUAL 0)
            string(APPEND failures "${name}: refused a fine table: ${output}\n")
        endif()
    elseif(result EQUAL 0)
        string(APPEND failures "${name}: accepted a table it must refuse\n")
    else()
        string(FIND "${output}" "${refusal}" at)
        if(at EQUAL -1)
            string(APPEND failures "${name}: refused for another reason: ${output}\n")
        endif()
    endif()
endforeach()
if(NOT failures STREQUAL "")
    message(FATAL_ERROR "${failures}")
endif()
