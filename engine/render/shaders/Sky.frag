#version 330 core
// The gradient runs from the horizon to the top as |up|^0.6 and to the ground as |up|^0.4. The
// sky covers most of a frame and a software rasteriser works out its powers on every pixel, so
// they are fitted as quartics in the fourth root of |up| (two square roots, four multiply-adds):
// within a fifth of a colour step of the powers.
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
const vec4 kUpward = vec4(-0.0204070, 0.5019633, 0.6666974, -0.1485052);
const vec4 kDownward = vec4(0.1316515, 1.3837517, -0.7882884, 0.2736155);
void main() {
    float up = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    float q = sqrt(sqrt(abs(up)));
    bool above = up >= 0.0;
    vec4 c = above ? kUpward : kDownward;
    float t = clamp(q * (c.x + q * (c.y + q * (c.z + q * c.w))), 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, above ? uTop : uGround, t), 1.0);
}
