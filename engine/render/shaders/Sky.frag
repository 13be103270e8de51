#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    float t = pow(abs(up), up >= 0.0 ? 0.6 : 0.4);
    fragColor = vec4(mix(uHorizon, up >= 0.0 ? uTop : uGround, t), 1.0);
}
