#pragma once

#include <SDL2/SDL_rect.h>

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
class EntityManager;

// Bitmap fonts: a font is a folder with one image per character (a.png is the
// glyph of 'a'); strings are drawn as rows of glyphs placed in view fractions.
class RenderTextManager {
public:
    class FontData {
    public:
        FontData(int width, int height);

        std::unordered_map<char, SDL_Texture*> glyphs;  // textures belong to the TextureManager
        int width;   // glyph size in design-screen pixels at scale 1
        int height;
        // The same glyphs in one texture (the TextureManager's), so that a
        // string is drawn from one texture; null when it could not be made.
        SDL_Texture* atlas = nullptr;
        std::unordered_map<char, SDL_Rect> cells;
    };

    static RenderTextManager* getInstance();

    void initialize(SDL_Renderer* renderer);
    bool loadFont(const std::string& name, const std::string& directory, int width, int height);
    // x and y are fractions of the 4:3 view of the scene's camera; the text does
    // not move with the camera. Draws nothing without a camera.
    void renderText(const std::string& font, const std::string& text, float x, float y, float scaleX, float scaleY,
                    EntityManager* entities);
    void cleanup();

    const FontData* getFont(const std::string& name) const;

    static RenderTextManager* instance;

private:
    RenderTextManager();

    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FontData>> fonts;
};
