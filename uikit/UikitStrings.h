#pragma once

// String-table ids of the dialog and view framework's own texts.
inline constexpr unsigned kStringOk = 26100;
inline constexpr unsigned kStringCancel = 26101;
inline constexpr unsigned kStringUndefinedValidationError = 26102;
inline constexpr unsigned kStringValidationError = 26103;
inline constexpr unsigned kStringDiscardQuestion = 26104;
inline constexpr unsigned kStringDiscardCaption = 26105;
inline constexpr unsigned kStringUndefinedTitle = 26106;
inline constexpr unsigned kStringEnterInteger = 26107;
inline constexpr unsigned kStringEnterNumber = 26108;
inline constexpr unsigned kStringCannotBeStored = 26109;  // a typed text its code page cannot hold
inline constexpr unsigned kStringLettersOutside = 26110;  // the letters that code page lacks
inline constexpr unsigned kStringAnsiLetters = 26111;     // what a text kept in ANSI (1252) takes
inline constexpr unsigned kStringOemLetters = 26112;      // what a text kept in OEM (850) takes
inline constexpr unsigned kStringNotTaken = 26113;        // letters an edit's character filter refused
inline constexpr unsigned kStringEnterIntegerBetween = 29300;
inline constexpr unsigned kStringEnterNoMoreThan = 29301;
inline constexpr unsigned kStringNumberRange = 60850;  // "%1 to %2": the range of a refused number
inline constexpr unsigned kStringMissingBlock = 28012;
