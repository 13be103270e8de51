#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One set per instance: the world matrix, the colour, the normal matrix's columns with the
// texture repeat in their w (x, y) and whether the surface takes the sun's shadows.
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
out vec3 vShadow;
flat out float vReceive;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
    vUv = aUv * vec2(iNormal0.w, iNormal1.w);
    vColor = iColor;
    vReceive = iNormal2.w;
    vShadow = (uShadowMatrix * world).xyz;
    gl_Position = uViewProjection * world;
}
