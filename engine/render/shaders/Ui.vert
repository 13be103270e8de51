#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uProjection;
uniform vec4 uRect;   // x, y, width, height in pixels
out vec2 vLocal;
void main() {
    vLocal = aCorner;
    gl_Position = uProjection * vec4(uRect.xy + aCorner * uRect.zw, 0.0, 1.0);
}
