#pragma once

#include <cstdio>
#include <string>

#include "morvanelib/lobby/md5.h"

// The MD5 of the file's whole content as 32 lower-case hex digits; empty
// when the file cannot be read.
inline std::string ComputeFileDigest(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return "";
    CMD5 digest;
    digest.UpdateFromFile(file);
    digest.Finalize();
    return digest.GetHexDigest().get();
}
