# The raster glyph sets compiled into the program (from console-data's PSF fonts, our own drawings
# in resources/glyphs, and unifont for the Hebrew and Katakana terminal fonts) and the Unicode
# character table "unifont.dat" written beside the program (from the unifont package). scripts/install-deps.sh installs both packages.
set(HMI_CONSOLE_FONT_DIR /usr/share/consolefonts)
set(HMI_UNIFONT_HEX /usr/share/unifont/unifont.hex)
set(HMI_GLYPH_FONTS LatArCyrHeb-08 lat2u-08 iso07.f08 Cyr_a8x8 default8x16 LatArCyrHeb-16 lat2u-16 iso07.f16)

add_subdirectory(tools/glyphs)

# The fonts come gzipped; they are unpacked when configuring.
set(glyph_font_dir ${CMAKE_BINARY_DIR}/generated/consolefonts)
file(MAKE_DIRECTORY ${glyph_font_dir})
set(glyph_fonts "")
foreach(font IN LISTS HMI_GLYPH_FONTS)
    set(packed ${HMI_CONSOLE_FONT_DIR}/${font}.psf.gz)
    if(NOT EXISTS ${packed})
        message(FATAL_ERROR "The console font ${packed} is missing: install the package console-data "
                            "(scripts/install-deps.sh).")
    endif()
    if(${packed} IS_NEWER_THAN ${glyph_font_dir}/${font}.psf)
        execute_process(COMMAND gzip -dc ${packed} OUTPUT_FILE ${glyph_font_dir}/${font}.psf
                        RESULT_VARIABLE unpacked)
        if(NOT unpacked EQUAL 0)
            message(FATAL_ERROR "Cannot unpack ${packed}.")
        endif()
    endif()
    list(APPEND glyph_fonts ${glyph_font_dir}/${font}.psf)
endforeach()
if(NOT EXISTS ${HMI_UNIFONT_HEX})
    message(FATAL_ERROR "${HMI_UNIFONT_HEX} is missing: install the package unifont (scripts/install-deps.sh).")
endif()

file(GLOB glyph_drawings CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/glyphs/*.txt)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/GlyphSets.cpp
    COMMAND hmi_glyphgen sets ${CMAKE_BINARY_DIR}/generated/GlyphSets.cpp
            ${CMAKE_BINARY_DIR}/generated/glyph-placeholders.txt ${CMAKE_SOURCE_DIR}/resources/glyphs ${glyph_font_dir}
            ${HMI_UNIFONT_HEX}
    DEPENDS hmi_glyphgen ${glyph_drawings} ${glyph_fonts} ${HMI_UNIFONT_HEX}
    COMMENT "Compiling the raster glyph sets"
    VERBATIM)
target_sources(hmiraster PRIVATE ${CMAKE_BINARY_DIR}/generated/GlyphSets.cpp)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/bin/unifont.dat
    COMMAND hmi_glyphgen unifont ${HMI_UNIFONT_HEX} ${CMAKE_BINARY_DIR}/bin/unifont.dat
    DEPENDS hmi_glyphgen ${HMI_UNIFONT_HEX}
    COMMENT "Writing the Unicode character table unifont.dat"
    VERBATIM)
add_custom_target(hmi_unifont_table ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/unifont.dat)
add_dependencies(tarvikdiva hmi_unifont_table)
