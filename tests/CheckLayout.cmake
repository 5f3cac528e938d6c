# Fails when a source folder includes from a layer above it: the data-object kernel (core/) knows no
# model, driver, adapter or project, and the user-interface kit (uikit/) knows no application shell.
# Run as: cmake -DSOURCE_DIR=<root> -P CheckLayout.cmake
set(rules
    "core|terminals/|drivers/|model/|adapters/|project/"
    "uikit|app/")
set(violations "")
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(POP_FRONT parts folder)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            foreach(forbidden IN LISTS parts)
                if(line MATCHES "\"${forbidden}")
                    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
                    string(APPEND violations "  ${relative}: ${line}\n")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()
if(violations)
    message(FATAL_ERROR "Includes from a layer above:\n${violations}")
endif()
