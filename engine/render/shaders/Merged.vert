#version 330 core
// The merged still meshes: already in world space, colour and shadow switch per vertex.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColorAndReceive;  // opaque: alpha says whether it takes shadows
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
out vec3 vShadow;
flat out float vReceive;
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    vUv = aUv;
    vColor = vec4(aColorAndReceive.rgb, 1.0);
    vReceive = aColorAndReceive.a;
    vShadow = (uShadowMatrix * vec4(aPosition, 1.0)).xyz;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
