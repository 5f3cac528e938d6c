# hmi_embed_pictures(<out.cpp> <picture file>...): builds the SVG pictures into the program as one
# table of {name, text}, the name being the file's name without ".svg"; regenerated whenever a
# picture changes.
function(hmi_embed_pictures output)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DINPUTS=${ARGN}"
                -P ${CMAKE_SOURCE_DIR}/cmake/EmbedPicturesScript.cmake
        DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/EmbedPicturesScript.cmake
        VERBATIM)
endfunction()
