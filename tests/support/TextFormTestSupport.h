#pragma once

#include "core/DBase.h"
#include "core/TextFormFile.h"

#include <gtest/gtest.h>

#include <string>

// Writes object in the project's text form.
inline std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// Reads the first section of text into object, as the project's text import does. (Named apart
// from GraphicTestSupport.h's ReadTextForm, which answers whether the read succeeded.)
inline void ReadFirstSectionInto(const std::string& text, DBase& object)
{
    TextFormFile file;
    file.OpenText(text);
    while (file.NextLine() && !file.IsSection()) {
    }
    ASSERT_TRUE(file.IsSection());
    for (unsigned level = 0; level < file.GetSectionDepth(); ++level)
        file.Enter();
    file.NextLine();
    EXPECT_TRUE(object.ReadText(file));
}
