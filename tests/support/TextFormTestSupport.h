#pragma once

#include "core/DBase.h"
#include "core/TextFormFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// Writes object in the project's text form.
inline std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// Reads the first section of text into object, as the project's text import does, and answers what
// the read noted. (Named apart from GraphicTestSupport.h's ReadTextForm, which answers whether the
// read succeeded.)
inline TextFormLoadReport ReadFirstSectionInto(const std::string& text, DBase& object)
{
    TextFormFile file;
    file.OpenText(text);
    while (file.NextLine() && !file.IsSection()) {
    }
    EXPECT_TRUE(file.IsSection());
    for (unsigned level = 0; level < file.GetSectionDepth(); ++level)
        file.Enter();
    file.NextLine();
    EXPECT_TRUE(object.ReadText(file));
    return std::move(file.Report());
}
