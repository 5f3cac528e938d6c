# Each top-level source folder, with its subfolders, is one object library; its objects go into the
# library of its floor. A folder lists its sources by globbing so that new class files join the build
# without edits here; a program's own main.cpp is left to that program.
function(hmi_add_folder folder library)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    set(name "hmi_${folder}")
    add_library(${name} OBJECT ${sources})
    get_target_property(deps ${library} LINK_LIBRARIES)
    target_link_libraries(${name} PUBLIC ${deps})
    target_sources(${library} PRIVATE $<TARGET_OBJECTS:${name}>)
endfunction()

# hmi_add_floor(<library> [BELOW <library>] FOLDERS <folder>... [LINKS <target>...]): the static
# library of one floor (or group of adjacent floors) with the objects of its folders, linking the
# library of the floor below and what its own folders need.
function(hmi_add_floor library)
    cmake_parse_arguments(floor "" "BELOW" "FOLDERS;LINKS" ${ARGN})
    add_library(${library} STATIC)
    target_link_libraries(${library} PUBLIC ${floor_BELOW} ${floor_LINKS})
    foreach(folder IN LISTS floor_FOLDERS)
        hmi_add_folder(${folder} ${library})
    endforeach()
endfunction()
