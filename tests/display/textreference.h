#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/morvanelib/io/tempdirectory.h"

// Compares a text (a widget dump) with its reference file, as frames are
// compared with theirs: a text that differs is written as "<reference
// name>.actual" in actualFolder (the working directory by default), to be
// looked at; with MORVANE_WRITE_REFERENCES set in the environment, the text
// becomes the reference instead.
inline void ExpectMatchesTextReference(const std::string& text, const std::filesystem::path& reference,
                                       const std::filesystem::path& actualFolder = {})
{
    if (std::getenv("MORVANE_WRITE_REFERENCES") != nullptr)
        std::ofstream(reference, std::ios::binary) << text;
    const std::string expected = ReadFileBytes(reference);
    if (text != expected)
        std::ofstream(actualFolder / (reference.filename().string() + ".actual"), std::ios::binary) << text;
    EXPECT_EQ(text, expected) << reference;
}
