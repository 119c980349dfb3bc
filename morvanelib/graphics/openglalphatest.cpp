/*
 * Gives fragment shaders an alpha test by editing their source, then feeds its uniforms from the
 * render states. The edited source has to be compiled and its uniform locations looked up before
 * ApplyAlphaTest can set them.
 */
#include "morvanelib/graphics/openglalphatest.h"

#include <regex>

#include <epoxy/gl.h>

#include "morvanelib/graphics/devicetypes.h"

namespace
{
// The comparison functions are numbered as the device's states number them.
constexpr const char* kAlphaTest = R"(
#undef main
uniform int uAlphaFunction;
uniform float uAlphaReference;
bool PassesAlphaTest(float alpha)
{
    float value = clamp(alpha, 0.0, 1.0) * 255.0;
    switch (uAlphaFunction)
    {
    case 1: return false;
    case 2: return value < uAlphaReference;
    case 3: return value == uAlphaReference;
    case 4: return value <= uAlphaReference;
    case 5: return value > uAlphaReference;
    case 6: return value != uAlphaReference;
    case 7: return value >= uAlphaReference;
    }
    return true;
}
void main()
{
    ShaderMain();
    if (!PassesAlphaTest(OUTPUT.a))
        discard;
}
)";
} // namespace

std::string AddAlphaTest(const std::string& fragmentSource)
{
    static const std::regex output(R"(\bout\s+vec4\s+(\w+)\s*;)");
    std::smatch found;
    const std::size_t firstLineEnd = fragmentSource.find('\n');
    // Source without a leading #version line or a vec4 output comes back unchanged.
    if (fragmentSource.compare(0, 8, "#version") != 0 || firstLineEnd == std::string::npos ||
        !std::regex_search(fragmentSource, found, output))
        return fragmentSource;
    std::string test = kAlphaTest;
    // With "out vec4 color;" the test reads color.a.
    test.replace(test.find("OUTPUT"), 6, found[1].str());
    // The #line keeps the compiler's line numbers those of the shader.
    return fragmentSource.substr(0, firstLineEnd + 1) + "#define main ShaderMain\n#line 2\n" +
           fragmentSource.substr(firstLineEnd + 1) + test;
}

void ApplyAlphaTest(const CAlphaTestLocations& locations, const std::uint32_t* renderStates)
{
    // A disabled test sends kCompareAlways in place of the stored function. The reference goes
    // over unscaled because the shader multiplies alpha by 255: alpha 0.5 becomes 127.5, which
    // fails "at least 128".
    const bool enabled = renderStates[kStateAlphaTestEnable] != 0;
    if (locations.function >= 0)
        glUniform1i(locations.function,
                    static_cast<int>(enabled ? renderStates[kStateAlphaFunc] : kCompareAlways));
    if (locations.reference >= 0)
        glUniform1f(locations.reference, static_cast<float>(renderStates[kStateAlphaRef]));
}
