#pragma once

// String-table ids of the dialog and view framework's own texts.
inline constexpr unsigned kStringOk = 24100;
inline constexpr unsigned kStringCancel = 24101;
inline constexpr unsigned kStringUndefinedValidationError = 24102;
inline constexpr unsigned kStringValidationError = 24103;
inline constexpr unsigned kStringDiscardQuestion = 24104;
inline constexpr unsigned kStringDiscardCaption = 24105;
inline constexpr unsigned kStringUndefinedTitle = 24106;
inline constexpr unsigned kStringEnterInteger = 24107;
inline constexpr unsigned kStringEnterNumber = 24108;
