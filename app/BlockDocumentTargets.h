#pragma once

// Installs the document's block commands: the header of the block in the active editor.
void RegisterBlockDocumentTargets();
