# Script (cmake -P) for the lint target of QmlLint.cmake: copies the built QML module from
# MODULE_DIR to COPY_DIR, leaving out its libraries, and has the copy's qmldir name the type file
# MISSING_TYPES as well.
file(REMOVE_RECURSE ${COPY_DIR})
file(COPY ${MODULE_DIR}/ DESTINATION ${COPY_DIR} PATTERN "*.a" EXCLUDE PATTERN "*.so" EXCLUDE)
get_filename_component(types_name ${MISSING_TYPES} NAME)
file(COPY ${MISSING_TYPES} DESTINATION ${COPY_DIR})
file(APPEND ${COPY_DIR}/qmldir "typeinfo ${types_name}\n")
