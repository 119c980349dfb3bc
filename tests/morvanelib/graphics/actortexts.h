#pragma once

#include <string>

// A two-node actor: "root" and, one to the right, "arm"; one quad of four
// vertices in one sub-mesh whose palette holds "arm" alone. The second vertex
// shares its skinning with the third.
inline std::string SmallActorText(const std::string& groupFrames = "1", const std::string& indices = "0 1 2 1 3 2")
{
    return "frame = { name = \"root\" parent = -1 }\n"
           "frame = { name = \"arm\" parent = 0 position = { 1 0 0 } }\n"
           "object = { name = \"Skin\" texture = { type = 2 file = \"skin\" } texture = { type = 5 file = \"bumps\" } }\n"
           "animatedMesh = {\n"
           "  frame = 0\n"
           "  noOfVertices = 4\n"
           "  channel = { type = position data = { 0 0 0  1 0 0  0 1 0  1 1 0 } }\n"
           "  channel = { type = normal data = { 0 0 1  0 0 1  0 0 1  0 0 1 } }\n"
           "  channel = { type = tangent data = { 1 0 0 1  1 0 0 1  1 0 0 1  1 0 0 1 } }\n"
           "  channel = { type = uv data = { 0 0  1 0  0 1  1 1 } }\n"
           "  channel = { type = original data = { 0 1 1 2 } }\n"
           "  influence = { 0 1 }\n"
           "  influence = { 1 0.25 0 0.75 }\n"
           "  influence = { 1 1 }\n"
           "  indices = { " + indices + " }\n"
           "  group = { data = { 0 4 0 6 0 } frames = { " + groupFrames + " } }\n"
           "}\n";
}

// "arm" moves from its place at 0 to two to the right at 1; "hand", which the
// small actor lacks, is left out.
inline std::string SmallMotionText()
{
    return "track = { name = \"arm\" key = { time = 0 position = { 1 0 0 } } key = { time = 1 position = { 3 0 0 } } }\n"
           "track = { name = \"hand\" key = { time = 0 } }\n";
}
