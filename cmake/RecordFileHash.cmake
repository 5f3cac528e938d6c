# Writes a header that defines the SHA-256 of a file the build made, so that a program checks the
# file against it before it loads the file.
# Run as: cmake -DFILE=<file> -DHEADER=<header> -DNAME=<macro> -P RecordFileHash.cmake
file(SHA256 "${FILE}" hash)
file(WRITE "${HEADER}" "#pragma once\n#define ${NAME} \"${hash}\"\n")
