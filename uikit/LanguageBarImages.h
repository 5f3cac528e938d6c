#pragma once

#include <QIcon>

// The pictures of the Language tool bar: 0 edit the language texts, 1 show
// the texts (index off), 2 reuse index on, 3 export, 4 import, 5 language setup, 6 cross reference,
// 7 show the index numbers (index on), 8 reuse index off.
enum : int { kLanguageBarImageCount = 9 };
QIcon LanguageBarImage(int image);
