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
inline constexpr unsigned kStringLettersOutside = 26109;  // the letters a text's code page cannot hold
inline constexpr unsigned kStringEnterIntegerBetween = 29300;
inline constexpr unsigned kStringEnterNoMoreThan = 29301;
inline constexpr unsigned kStringNumberRange = 60850;  // "%1 to %2": the range of a refused number
inline constexpr unsigned kStringMissingBlock = 28012;
