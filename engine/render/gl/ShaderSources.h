// The GLSL of every shader program, each written in its own file under engine/render/shaders/ and
// built into the binary by the build (cmake/EmbedShaders.cmake): nothing is read at run time.
#pragma once

namespace cw::gl::shaders {

extern const char* const kLitVertex;           // Lit.vert: the moving meshes, one instance each
extern const char* const kLitFragment;         // Lit.frag: sun, ambient, point lights, fog, shadows
extern const char* const kMergedVertex;        // Merged.vert: the merged still meshes
extern const char* const kShadowVertex;        // Shadow.vert: the moving casters into the sun's map
extern const char* const kShadowMergedVertex;  // ShadowMerged.vert: the still casters into it
extern const char* const kShadowFragment;      // Shadow.frag: depth only
extern const char* const kSkyVertex;           // Sky.vert: the full-screen triangle
extern const char* const kSkyFragment;         // Sky.frag: the sky's gradient
extern const char* const kUiVertex;            // Ui.vert: a rectangle of the UI
extern const char* const kUiFragment;          // Ui.frag: shapes, fills, images and text

}  // namespace cw::gl::shaders
