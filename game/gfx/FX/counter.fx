// Unit counters: the background plate in the owner's colour, the unit's
// picture over it, the frame of the size strip that shows its size, the
// rim in the selection colour while selected, cut out by the mask's red
// channel. The plate always faces the camera (WorldMatrix).
@common
uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform sampler2D BackgroundTex;
uniform sampler2D MaskTex;
uniform sampler2D SizeTex;
uniform sampler2D CounterTex;
uniform float SizeOffset;
uniform float SizeFrame;
uniform vec4 CountryColor;
uniform vec4 SelectionColor;
uniform float Selected;
@technique Counter
@vertex
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 uv;
void main()
{
    gl_Position = ViewProjectionMatrix * WorldMatrix * vec4(inPosition, 1.0);
    uv = inTexCoord0;
}
@fragment
in vec2 uv;
out vec4 outColor;
void main()
{
    if (texture(MaskTex, uv).r < 0.5)
        discard;
    vec4 plate = texture(BackgroundTex, uv);
    vec3 color = plate.rgb * CountryColor.rgb;
    vec4 picture = texture(CounterTex, uv);
    color = mix(color, picture.rgb, picture.a);
    vec4 size = texture(SizeTex, vec2((SizeFrame + uv.x) * SizeOffset, uv.y));
    color = mix(color, size.rgb, size.a);
    // The rim of the plate is where its alpha drops.
    if (Selected > 0.5 && plate.a < 0.75)
        color = SelectionColor.rgb;
    outColor = vec4(color, 1.0);
}
