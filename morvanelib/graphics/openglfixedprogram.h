#pragma once

// The shaders that stand in for the fixed pipeline of the game's 3D
// interface: transforms, one directional light, two texture stages with
// their colour and alpha operations, the alpha test.
extern const char* const kFixedVertexShader;
extern const char* const kFixedFragmentShader;
