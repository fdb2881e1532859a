#pragma once

#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// Turns BMP and PNG files into textures of one renderer and keeps them by path
// for the whole run; callers share the textures and never destroy them.
//
// SDL renderers are not thread-safe, so textures are created only on the
// thread that made the manager (scene loads run there too).
class TextureManager {
public:
    static TextureManager* getInstance(SDL_Renderer* renderer);
    static TextureManager* getInstance();

    // Null for an extension other than "bmp" or "png"; throws when such a file
    // cannot be read or turned into a texture.
    SDL_Texture* getTexture(const std::string& path);

    // One texture holding the pictures of `paths` side by side, a pixel apart,
    // made once per list: drawn one after another, pictures from one texture
    // cost one draw call instead of one each. `cells` receives each picture's
    // place in it. Null for an empty list; throws as getTexture does.
    SDL_Texture* getAtlas(const std::vector<std::string>& paths, std::vector<SDL_Rect>& cells);

    // True for a texture loaded here whose every pixel is fully opaque: drawn
    // at full opacity it needs no blending.
    static bool isOpaque(const SDL_Texture* texture) {
        return instance && instance->opaque.count(texture) != 0;
    }

    SDL_Renderer* getRenderer() const { return renderer; }
    std::size_t size() const { return textures.size(); }

    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    static TextureManager* instance;

private:
    explicit TextureManager(SDL_Renderer* renderer);
    static SDL_Surface* loadSurface(const std::string& path);
    SDL_Texture* fromSurface(SDL_Surface* surface);

    struct Atlas {
        SDL_Texture* texture;
        std::vector<SDL_Rect> cells;
    };

    SDL_Renderer* renderer;
    std::unordered_map<std::string, SDL_Texture*> textures;
    std::unordered_map<std::string, Atlas> atlases;  // by the paths joined with newlines
    std::unordered_set<const SDL_Texture*> opaque;
    std::thread::id owner;
};
