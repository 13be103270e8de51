#version 330 core
// Built in variants (ScenePass::LitProgram) with these switched on or off, rather than uniforms
// tested per pixel, which a software rasteriser would pay for on every pixel either way:
//   TEXTURED      the surface's colour times its texture
//   SHADOWS       the sun's shadow map shades what receives it
//   FOG           distance fog
//   POINT_LIGHTS  up to four point lights (uPointCount of them)
// Colour and the shadow switch are the same over a mesh: flat, so the rasteriser sets up no
// gradients for them.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
in vec3 vShadow;
flat in float vReceive;
uniform sampler2DShadow uShadowMap;
uniform float uShadowDepthRange;  // metres from the map's near to its far plane
uniform sampler2D uTexture;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunColor;       // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    float facing = dot(n, -uSunDirection);
    float sunlit = 1.0;
#ifdef SHADOWS
    // The map's linear filter compares its four nearest texels, which softens the edge.
    if (vReceive > 0.5 && facing > 0.0 && all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0)))) {
        // A few centimetres, more where the sun grazes the surface.
        float bias = (0.03 + 0.08 * (1.0 - facing)) / uShadowDepthRange;
        sunlit = texture(uShadowMap, vec3(vShadow.xy, vShadow.z - bias));
    }
#endif
    vec3 light = uAmbient + uSunColor * max(facing, 0.0) * sunlit;
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i] - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / max(uPointRange[i], 0.001), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * fade * fade;
    }
#endif
    vec3 colour = base.rgb * light;
#ifdef FOG
    float f = exp(-uFogDensity * distance(vWorld, uCameraPosition));
    colour = mix(uFogColor, colour, clamp(f, 0.0, 1.0));
#endif
    fragColor = vec4(colour, base.a);
}
