/*
 * Looks up a texture by name, and on the first request generates its pixels and uploads them as a
 * repeating, mipmapped RGBA texture. Names that generate nothing are kept in a second set, so
 * neither the attempt nor the warning is repeated.
 */
#include "engine/render/gl/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/gl/ProceduralTexture.h"

namespace cw::gl {

GLuint TextureCache::Get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textures.find(name); it != textures.end()) return it->second.Get();
    if (unknown.contains(name)) return 0;
    const auto image = ProceduralTexture::Generate(name);
    if (!image) {
        std::string known;
        for (const auto& n : ProceduralTexture::Names()) known += (known.empty() ? "" : ", ") + n;
        Log::Warning("Renderer: no generated texture named \"" + name + "\" (known: " + known + "); drawing its colour only");
        unknown.insert(name);
        return 0;
    }
    // The upload leaves this texture bound to the active unit, so a caller has to bind what it
    // draws with after calling Get, not before.
    GlTexture texture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLuint id = texture.Get();
    textures.emplace(name, std::move(texture));
    return id;
}

}  // namespace cw::gl
