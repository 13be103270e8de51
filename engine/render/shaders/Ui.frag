#version 330 core
// Built in variants (UiPass::ProgramFor), one per SHAPE (SpriteShape's number) with FILL defined
// for a filled image: a software rasteriser would otherwise run every shape's code on every pixel.
#ifndef SHAPE
#define SHAPE 0
#endif
in vec2 vLocal;
uniform vec4 uColor;
uniform vec2 uSize;
uniform float uCorner;
uniform vec2 uDirection;
uniform sampler2D uTexture;
uniform int uFillMode;        // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
out vec4 fragColor;

float cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }  // d: signed pixels, negative inside

void main() {
#ifdef FILL
    if (uFillMode == 1) {
        float x = uFillOrigin == 1 ? 1.0 - vLocal.x : vLocal.x;
        if (x > uFillAmount) discard;
    } else if (uFillMode == 2) {
        float y = uFillOrigin == 1 ? 1.0 - vLocal.y : vLocal.y;
        if (y > uFillAmount) discard;
    } else if (uFillMode == 3) {
        if (uFillAmount <= 0.0) discard;
        vec2 d = vLocal - 0.5;
        float a = atan(d.y, d.x);
        float origin = uFillOrigin == 0 ? -1.5707963 : uFillOrigin == 1 ? 0.0 : uFillOrigin == 2 ? 1.5707963 : 3.1415927;
        float t = mod(uFillClockwise != 0 ? origin - a : a - origin, 6.2831853) / 6.2831853;
        if (uFillAmount < 1.0 && t > uFillAmount) discard;
    }
#endif
    vec2 p = (vLocal - 0.5) * uSize;          // pixels from the centre
    vec2 q = (vLocal - 0.5) * 2.0;            // -1..1 across the rectangle
    float halfSide = 0.5 * min(uSize.x, uSize.y);  // pixels per unit of q on the short side
    vec3 rgb = vec3(1.0);
    float alpha = 1.0;
#if SHAPE == 1
    {
        vec2 e = abs(p) - (0.5 * uSize - vec2(uCorner));
        alpha = cover(length(max(e, 0.0)) + min(max(e.x, e.y), 0.0) - uCorner);
    }
#elif SHAPE == 2
    {
        alpha = cover((length(q) - 1.0) * halfSide);
    }
#elif SHAPE == 3
    {
        alpha = cover((abs(length(q) - 0.84) - 0.16) * halfSide);
    }
#elif SHAPE == 4
    {
        // The round view: see-through inside with a thin cross, black outside and a soft rim.
        float r = length(p);
        float outside = clamp(r - halfSide + 0.5, 0.0, 1.0);
        float rim = smoothstep(0.86 * halfSide, halfSide, r) * 0.7;
        float thin = max(cover(abs(p.x) - 0.6), cover(abs(p.y) - 0.6));
        float postWidth = max(1.5, halfSide * 0.012);
        float posts = max(cover(abs(p.y) - postWidth) * step(0.55 * halfSide, abs(p.x)),
                          cover(abs(p.x) - postWidth) * step(0.55 * halfSide, -p.y));
        rgb = vec3(0.0);
        alpha = max(max(outside, rim), max(thin, posts));
    }
#elif SHAPE == 5
    {
        float r = length(p);
        float gap = 0.18 * halfSide;
        float h = cover(abs(p.y) - 0.75) * step(gap, abs(p.x)) * step(abs(p.x), halfSide);
        float v = cover(abs(p.x) - 0.75) * step(gap, abs(p.y)) * step(abs(p.y), halfSide);
        float ring = cover(abs(r - 0.55 * halfSide) - 0.75);
        float centreDot = cover(r - 1.5);
        alpha = max(max(h, v), max(ring, centreDot));
    }
#elif SHAPE == 6
    {
        vec2 dir = normalize(uDirection);
        float a = dot(q, dir);
        float b = dot(q, vec2(-dir.y, dir.x));
        float shaft = max(max(-0.9 - a, a - 0.15), abs(b) - 0.2);
        float head = max(0.1 - a, abs(b) - (0.9 - a) * 0.85);
        alpha = cover(min(shaft, head) * halfSide);
    }
#elif SHAPE == 7
    {
        vec4 t = texture(uTexture, vec2(vLocal.x, 1.0 - vLocal.y));
        rgb = t.rgb;
        alpha = t.a;
    }
#elif SHAPE == 8
    {
        // A lens mask: the colour outside the circle and in a soft rim, clear inside.
        float r = length(p);
        float outside = clamp(r - halfSide + 0.5, 0.0, 1.0);
        float rim = smoothstep(0.82 * halfSide, halfSide, r) * 0.8;
        alpha = max(outside, rim);
    }
#elif SHAPE == 9
    {
        // A ring a pixel and a half wide at the rectangle's inscribed circle.
        alpha = cover(abs(length(p) - halfSide + 1.0) - 0.75);
    }
#endif
    fragColor = vec4(rgb, alpha) * uColor;
    if (fragColor.a <= 0.0) discard;
}
