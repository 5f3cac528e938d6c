# hmi_embed_text(<out.cpp> <input file> <symbol>): builds a data file into the program as a
# string constant `extern const char <symbol>[]`, regenerated whenever the data file changes.
function(hmi_embed_text output input symbol)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
                -P ${CMAKE_SOURCE_DIR}/cmake/EmbedTextScript.cmake
        DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/EmbedTextScript.cmake
        VERBATIM)
endfunction()
