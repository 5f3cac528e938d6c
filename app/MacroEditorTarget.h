#pragma once

// Makes the macros dialog the target of Functions/Macros and the macro editor that the key, touch
// key and event pages open with "Edit macros".
void RegisterMacroEditor();
