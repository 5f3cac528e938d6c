#pragma once

#include <string>

// Whether the file at path is a PDF file written to its end: its last bytes name where its
// cross-reference table starts ("startxref", the offset, "%%EOF") and the table starts there. A
// print whose writes a full disk or a file-size limit cut loses its tail, or, where a write in the
// middle failed, has it at another place.
bool IsWholePdfFile(const std::string& path);
