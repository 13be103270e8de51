/*
 * Paints 256 x 256 images from a catalogue that pairs each name with a function from (u, v) to a
 * colour. Generate finds the entry, evaluates its function at every texel's centre and stores the
 * clamped result as opaque RGBA. The irregular patterns build on Hash, through Noise and Fractal
 * or directly, and depend only on coordinates and fixed seeds, so a name gives the same image on
 * each call. A new entry in the catalogue shows up in both Generate and Names.
 */
#include "engine/render/gl/ProceduralTexture.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace cw::gl {
namespace {

constexpr int kSize = 256;

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates are well
    // defined here. The low 16 bits of the mixed value become a number from 0 to 1 inclusive.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise that wraps every `period` cells, so the texture tiles without a seam.
float Noise(float x, float y, int period, int seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // The second modulo handles negative cells: with period 8, -1 gives -1 + 8 = 7, and 8 gives 0.
    const auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    // Smooths the blend so its slope is zero at cell borders, which hides the grid: 0.25 becomes
    // 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    const float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(a, b, sy);
}

// Several octaves over the unit square (u, v in 0..1), from `cells` cells wide; about 0..1.
float Fractal(float u, float v, int cells, int seed, int octaves = 4) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cell count and halves the strength. Starting from 8 cells, four
        // octaves use 8, 16, 32 and 64, and their weights add up to 1.875, the divisor that brings
        // the sum back to 0..1. Whole-number periods keep every octave repeating over the unit
        // square.
        const int period = cells << o;
        sum += amplitude * Noise(u * float(period), v * float(period), period, seed + o);
        weight += amplitude;
        amplitude *= 0.5f;
    }
    return sum / weight;
}

using Shader = std::function<glm::vec3(float u, float v)>;

struct Entry {
    std::string name;
    Shader shade;
};

const std::vector<Entry>& Catalogue() {
    static const std::vector<Entry> entries = {
        {"checker", [](float u, float v) { return ((int(u * 8) + int(v * 8)) % 2) ? glm::vec3(1.0f) : glm::vec3(0.35f); }},
        {"grid",
         [](float u, float v) {
             // One of 8 cells spans 32 texels, so 0.06 of a cell makes lines two texels wide.
             const float fu = std::fmod(u * 8, 1.0f), fv = std::fmod(v * 8, 1.0f);
             const bool line = fu < 0.06f || fv < 0.06f;
             return line ? glm::vec3(0.3f) : glm::vec3(0.95f);
         }},
        {"noise", [](float u, float v) { return glm::vec3(0.55f + 0.45f * Fractal(u, v, 8, 1)); }},
        {"stripes", [](float u, float) { return (int(u * 8) % 2) ? glm::vec3(1.0f) : glm::vec3(0.4f); }},
        // Bold patterns that still read at a distance through a scope: four wide horizontal bands,
        // and three rows of large round dots.
        {"hoops", [](float, float v) { return (int(v * 4) % 2) ? glm::vec3(1.0f) : glm::vec3(0.18f); }},
        {"dots",
         [](float u, float v) {
             const float du = std::fmod(u * 3, 1.0f) - 0.5f, dv = std::fmod(v * 3, 1.0f) - 0.5f;
             return du * du + dv * dv < 0.3f * 0.3f ? glm::vec3(1.0f) : glm::vec3(0.55f);
         }},
        {"concrete",
         [](float u, float v) {
             const float n = Fractal(u, v, 16, 7, 5);
             // A fresh hash value per texel, so about 3% of them turn into darker specks.
             const float speck = Hash(int(u * kSize), int(v * kSize), 3) > 0.97f ? -0.12f : 0.0f;
             return glm::vec3(0.62f + 0.25f * (n - 0.5f) + speck) * glm::vec3(1.0f, 0.99f, 0.96f);
         }},
        {"grass",
         [](float u, float v) {
             const float n = Fractal(u, v, 8, 11, 5);
             // Scaling v by a quarter makes four rows share one value, giving streaks one texel
             // wide and four tall.
             const float blade = Hash(int(u * kSize), int(v * kSize * 0.25f), 5);
             return glm::vec3(0.22f, 0.50f, 0.16f) * (0.7f + 0.5f * n + 0.15f * blade);
         }},
        {"brick",
         [](float u, float v) {
             const float rows = 8, row = std::floor(v * rows);
             // Odd rows move by half a brick. In row 1, u = 0.3 gives 1.2 + 0.5 = 1.7, which is
             // 0.7 of the way through brick 1.
             const float shifted = u * 4 + (int(row) % 2 ? 0.5f : 0.0f);
             const float fu = std::fmod(shifted, 1.0f), fv = std::fmod(v * rows, 1.0f);
             // A brick is 64 x 32 texels, so the two different limits both come to 3.2 texels and
             // the joints look equally thick.
             if (fu < 0.05f || fv < 0.1f) return glm::vec3(0.75f, 0.73f, 0.7f);
             const float tone = Hash(int(std::floor(shifted)), int(row), 9);
             return glm::vec3(0.62f, 0.26f, 0.18f) * (0.85f + 0.3f * tone);
         }},
        {"wood",
         [](float u, float v) {
             // The bracket counts in cycles: 24 rings across the image, shifted by up to 3 cycles
             // of noise so the lines waver.
             const float grain = std::sin((u * 24 + 3.0f * Fractal(u, v, 4, 13)) * 6.2831853f) * 0.5f + 0.5f;
             return glm::mix(glm::vec3(0.45f, 0.28f, 0.14f), glm::vec3(0.68f, 0.47f, 0.27f), grain);
         }},
        {"metal",
         [](float u, float v) {
             // Shrinking u to a tenth stretches the noise tenfold that way, which turns it into
             // long streaks.
             const float brushed = Fractal(u * 0.1f, v, 32, 17, 3);
             return glm::vec3(0.6f + 0.25f * brushed);
         }},
        {"sand", [](float u, float v) { return glm::vec3(0.86f, 0.76f, 0.55f) * (0.85f + 0.3f * Fractal(u, v, 32, 19, 3)); }},
        {"water",
         [](float u, float v) {
             const float n = Fractal(u, v, 4, 23, 4);
             return glm::mix(glm::vec3(0.08f, 0.25f, 0.45f), glm::vec3(0.2f, 0.45f, 0.65f), n);
         }},
        {"camo",
         [](float u, float v) {
             // The limits cut smooth noise into three flat colours, with no blending: 0.5 falls
             // into the middle one.
             const float n = Fractal(u, v, 4, 29, 3);
             if (n < 0.4f) return glm::vec3(0.25f, 0.3f, 0.18f);
             if (n < 0.55f) return glm::vec3(0.42f, 0.4f, 0.26f);
             return glm::vec3(0.18f, 0.16f, 0.12f);
         }},
    };
    return entries;
}

}  // namespace

std::optional<RgbaImage> ProceduralTexture::Generate(std::string_view name) {
    const auto& entries = Catalogue();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries.end()) return std::nullopt;
    RgbaImage image{kSize, kSize, std::vector<unsigned char>(std::size_t(kSize) * kSize * 4)};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampling at centres keeps u and v strictly between 0 and 1, so int(u * 8) stays
            // within 0 to 7. The clamp keeps each channel within a byte's range.
            const glm::vec3 c = glm::clamp(it->shade((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize), 0.0f, 1.0f);
            unsigned char* p = &image.pixels[(std::size_t(y) * kSize + std::size_t(x)) * 4];
            p[0] = static_cast<unsigned char>(std::lround(c.r * 255.0f));
            p[1] = static_cast<unsigned char>(std::lround(c.g * 255.0f));
            p[2] = static_cast<unsigned char>(std::lround(c.b * 255.0f));
            p[3] = 255;
        }
    return image;
}

const std::vector<std::string>& ProceduralTexture::Names() {
    // Built on the first call, in catalogue order, so the returned reference stays valid between
    // calls.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : Catalogue()) out.push_back(e.name);
        return out;
    }();
    return names;
}

}  // namespace cw::gl
