# Writes INPUT as a byte array so that any content (quotes, backslashes, UTF-8) survives unchanged.
file(READ ${INPUT} content HEX)
string(LENGTH "${content}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
# Character literals: a byte above 0x7F in a plain number would narrow into char.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
string(REGEX REPLACE "(('\\\\x..',){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\nextern const char ${SYMBOL}[];\nextern const unsigned ${SYMBOL}Size;\nconst char ${SYMBOL}[] = {\n${bytes}0};\nconst unsigned ${SYMBOL}Size = ${byteCount};\n")
