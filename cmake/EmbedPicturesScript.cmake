# Writes each of INPUTS as a byte array and a sorted table of {name, bytes, size} over them.
set(arrays "")
set(rows "")
set(index 0)
list(SORT INPUTS)
foreach(input IN LISTS INPUTS)
    get_filename_component(name ${input} NAME_WE)
    file(READ ${input} content HEX)
    string(LENGTH "${content}" hexLength)
    math(EXPR byteCount "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
    string(APPEND arrays "const char kPicture${index}[] = {\n${bytes}0};\n")
    string(APPEND rows "    {\"${name}\", kPicture${index}, ${byteCount}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT} "// Generated from resources/icons and resources/pictures; do not edit.
#include \"uikit/PictureTable.h\"

namespace {
${arrays}
const PictureSource kPictures[] = {
${rows}};
} // namespace

std::span<const PictureSource> PictureTable()
{
    return kPictures;
}
")
