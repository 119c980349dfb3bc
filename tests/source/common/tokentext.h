#pragma once

#include <memory>
#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "tests/morvanelib/io/tempdirectory.h"

// Reads the pairs of a text into an object, as from a file of that name;
// answers the file's path.
inline std::string ReadFromText(CPersistent& object, const std::string& text,
                                const std::string& name = "test.txt")
{
    CTempDirectory directory;
    WriteFileBytes(directory / name, text);
    object.Read(*OpenDataFile((directory / name).c_str()));
    return directory / name;
}

// Reads the block value of the first pair of a text into an object.
inline void ReadObjectFromText(CPersistent& object, const std::string& text)
{
    CTempDirectory directory;
    WriteFileBytes(directory / "test.txt", text);
    const std::unique_ptr<CTokenReader> reader = OpenDataFile((directory / "test.txt").c_str());
    reader->NextKey();
    reader->ReadObject(&object);
}

// A line of LogDataError.
inline std::string DataErrorLine(const std::string& problem, const std::string& path, int line)
{
    return problem + " in file " + path + " near line " + std::to_string(line) + "\n";
}

// The pairs that an object writes at the outermost level of a text.
inline std::string WriteToText(CPersistent& object)
{
    CByteBuffer buffer;
    {
        CTokenWriter writer(new CMemoryFile(&buffer, true, 1));
        object.WriteFields(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}
