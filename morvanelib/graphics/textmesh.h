#pragma once

#include <vector>

#include "morvanelib/core/string.h"

// A mesh in our own text form, one record a line, '#' starting a comment:
//
//     vertex <x> <y> <z> <nx> <ny> <nz> <u> <v>
//     triangle <first> <second> <third>
//
// Triangles index the vertices from 0.
struct CTextMeshVertex
{
    float position[3];
    float normal[3];
    float u;
    float v;
};

struct CTextMesh
{
    // Three vertices per triangle, in the file's order.
    std::vector<CTextMeshVertex> triangles;
    // Of the vertices' distances from the origin.
    float radius = 0.0f;
};

// False, with the line at fault, for a record out of form or an index past
// the vertices.
bool ReadTextMesh(const CString& text, CTextMesh& mesh, CString& error);
