# Each source folder is one object library; its objects go into the library of its layer.
# A folder lists its sources by globbing so that new class files join the build without edits here.
function(hmi_add_folder folder library)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" name "hmi_${folder}")
    add_library(${name} OBJECT ${sources})
    get_target_property(deps ${library} LINK_LIBRARIES)
    target_link_libraries(${name} PUBLIC ${deps})
    target_sources(${library} PRIVATE $<TARGET_OBJECTS:${name}>)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
        add_subdirectory(${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/folders/${name})
    endif()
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
