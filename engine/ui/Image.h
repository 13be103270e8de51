// A tinted rectangle, optionally showing a generated sprite ("ring", "circle", "rounded"), and
// optionally filled only in part (health bars, radial timers).
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/AssetName.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UnitFloat.h"

#include <string>

namespace cw {

enum class ImageType { Simple, Filled };
enum class FillShape { Horizontal, Vertical, FullCircle };

template <>
struct EnumNames<ImageType> {
    static constexpr std::array<const char*, 2> names = {"Simple", "Filled"};
};

template <>
struct EnumNames<FillShape> {
    static constexpr std::array<const char*, 3> names = {"Horizontal", "Vertical", "FullCircle"};
};

class Image : public Graphic {
public:
    static void Register(TypeBuilder<Image>& t);

    // Name of a generated sprite; empty draws a plain rectangle.
    AssetName sprite;
    ImageType type = ImageType::Simple;
    FillShape fillShape = FillShape::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // FullCircle: 0 bottom, 1 right, 2 top, 3 left.
    int fillStart = 0;
    // Radial fills only: the direction the filled part grows from the origin.
    bool clockwise = true;
    bool keepAspect = false;

    // How much of a Filled image shows, always within 0..1.
    float GetFillAmount() const { return fill; }
    void SetFillAmount(float value) { fill = value; }

private:
    UnitFloat fill{1.0f};
};

}  // namespace cw
