#pragma once

// The shaders that stand in for the fixed pipeline of the game's 3D
// interface: transforms, vertex blending of skinned vertices, one
// directional light, two texture stages with their colour and alpha
// operations. The device adds the alpha test as to
// every program.
extern const char* const kFixedVertexShader;
extern const char* const kFixedFragmentShader;
