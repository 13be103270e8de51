#version 330 core
// Colour and the shadow switch are the same over a mesh: flat, so the rasteriser sets up no
// gradients for them.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
in vec3 vShadow;
flat in float vReceive;
uniform int uUseTexture;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowDepthRange;  // metres from the map's near to its far plane
uniform sampler2D uTexture;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunColor;       // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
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
    if (uUseTexture != 0) base *= texture(uTexture, vUv);
    float facing = dot(n, -uSunDirection);
    float sunlit = 1.0;
    // The map's linear filter compares its four nearest texels, which softens the edge.
    if (uShadows != 0 && vReceive > 0.5 && facing > 0.0 && all(greaterThan(vShadow, vec3(0.0))) &&
        all(lessThan(vShadow, vec3(1.0)))) {
        // A few centimetres, more where the sun grazes the surface.
        float bias = (0.03 + 0.08 * (1.0 - facing)) / uShadowDepthRange;
        sunlit = texture(uShadowMap, vec3(vShadow.xy, vShadow.z - bias));
    }
    vec3 light = uAmbient + uSunColor * max(facing, 0.0) * sunlit;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i] - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / max(uPointRange[i], 0.001), 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * fade * fade;
    }
    vec3 colour = base.rgb * light;
    if (uFog != 0) {
        float f = exp(-uFogDensity * distance(vWorld, uCameraPosition));
        colour = mix(uFogColor, colour, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(colour, base.a);
}
