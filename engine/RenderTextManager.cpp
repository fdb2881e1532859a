/*
 * Keeps one lazily made manager of bitmap fonts and draws strings with them. initialize must set a
 * renderer before loadFont, which loads every one-character-named file in a folder through the
 * TextureManager, then asks it for an atlas of the same files and records each glyph's cell in it.
 * renderText finds the scene's camera, turns view fractions and design sizes into output pixels
 * and copies one glyph per character from left to right, taking them from the atlas when shortcuts
 * are on. cleanup deletes the manager itself, so the next getInstance builds a new, empty one.
 */
#include "RenderTextManager.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

#include "Camera.h"
#include "Debug.h"
#include "Pixel.h"
#include "RenderSystem.h"
#include "TextureManager.h"

RenderTextManager* RenderTextManager::instance = nullptr;

RenderTextManager::FontData::FontData(int w, int h) : width(w), height(h) {
    Debug::Log("FontData constructed with width: " + std::to_string(w) + ", height: " + std::to_string(h));
}

RenderTextManager* RenderTextManager::getInstance() {
    // cleanup deletes the object and clears this pointer, so a call after it builds a fresh
    // manager with no renderer and no fonts.
    if (!instance) instance = new RenderTextManager();
    return instance;
}

RenderTextManager::RenderTextManager() { Debug::Log("RenderTextManager instance created"); }

void RenderTextManager::initialize(SDL_Renderer* r) {
    renderer = r;
    Debug::Log("RenderTextManager initialized with renderer: " +
               std::to_string(reinterpret_cast<std::uintptr_t>(renderer)));
}

bool RenderTextManager::loadFont(const std::string& name, const std::string& directory, int width, int height) {
    // Glyph textures need a renderer, so a font loaded before initialize fails and nothing is
    // stored.
    if (!renderer) {
        Debug::Log("loadFont failed: renderer is null");
        return false;
    }
    Debug::Log("Loading font: " + name + " from path: " + directory + " with size " + std::to_string(width) + "x" +
               std::to_string(height));
    auto font = std::make_unique<FontData>(width, height);
    // An ordered map: its characters come out sorted, and that one order is used both to ask for
    // the atlas and to hand out its cells.
    std::map<char, std::string> files;
    TextureManager* textures = TextureManager::getInstance();
    const std::string path = "resources/" + directory;
    Debug::Log("Resource path set to: " + path);

    try {
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            const std::string file = entry.path().string();
            Debug::Log("Checking file: " + file);
            const std::string stem = entry.path().stem().string();
            // Only one-character stems are glyphs: a.png gives 'a', while ab.png is skipped. Two
            // files with the same stem but different extensions both pass, and the later one in
            // directory order wins.
            if (stem.size() != 1) continue;
            const char c = stem[0];
            Debug::Log("Found valid character file: " + file + " for char: " + std::string(1, c));
            SDL_Texture* texture = textures->getTexture(file);
            if (!texture) {
                std::cout << "Failed to load texture for " << file << std::endl;
                Debug::Log("Texture load failed for: " + file);
                continue;
            }
            Debug::Log("Texture loaded successfully for char: " + std::string(1, c));
            font->glyphs[c] = texture;
            files[c] = file;
        }
    } catch (const std::filesystem::filesystem_error& e) {
        std::cout << "Error reading font directory " << path << ": " << e.what() << std::endl;
        Debug::Log(std::string("Filesystem error: ") + e.what() + " for directory: " + path);
        return false;
    }

    if (font->glyphs.empty()) {
        Debug::Log("Font " + name + " failed to load: no valid characters found");
        return false;
    }
    std::vector<std::string> paths;
    for (const auto& [c, file] : files) paths.push_back(file);
    std::vector<SDL_Rect> cells;
    // The loop below gives the n-th cell to the n-th character of files: with files {'A','B'} the
    // paths are [A.png, B.png], and cells[1] becomes the cell of 'B'.
    font->atlas = textures->getAtlas(paths, cells);
    auto cell = cells.begin();
    for (const auto& [c, file] : files) font->cells[c] = *cell++;
    const std::size_t count = font->glyphs.size();
    // Loading the same name again replaces the earlier font.
    fonts[name] = std::move(font);
    Debug::Log("Font " + name + " loaded with " + std::to_string(count) + " characters");
    return true;
}

void RenderTextManager::renderText(const std::string& fontName, const std::string& text, float x, float y,
                                   float scaleX, float scaleY, EntityManager* entities) {
    auto it = fonts.find(fontName);
    if (it == fonts.end()) {
        Debug::Log("Font not found: " + fontName);
        return;
    }
    if (!entities || !renderer) return;
    const Camera* camera = RenderSystem::findCamera(*entities);
    if (!camera) return;
    const FontData& font = *it->second;

    const float viewW = static_cast<float>(camera->windowWidth);
    const float viewH = static_cast<float>(camera->windowHeight);
    // Positions are fractions of the window size, shifted by half the letterbox: with windowWidth
    // 800 and letterboxX 200, x = 0.5 puts the pen at 400 + 100 = 500.
    int penX = Pixel::from(viewW * x) + camera->letterboxX / 2;
    const int top = Pixel::from(viewH * y) + camera->letterboxY / 2;
    // Sizes scale from the 800x600 design screen: a 16x16 font at scale 1 in a 1024x768 view is
    // about 20x20 pixels.
    const int w = Pixel::from((viewW / 800.0f) * (static_cast<float>(font.width) * scaleX));
    const int h = Pixel::from((viewH / 600.0f) * (static_cast<float>(font.height) * scaleY));
    if (w <= 0 || h <= 0) return;

    // From the font's one texture the copies of a string batch into one draw.
    const bool fromAtlas = font.atlas && RenderSystem::shortcutsOn();
    for (const char c : text) {
        auto glyph = font.glyphs.find(c);
        // A character without a glyph still advances the pen, so it shows as a gap.
        if (glyph != font.glyphs.end() && glyph->second) {
            const SDL_Rect dest{penX, top, w, h};
            if (fromAtlas) {
                SDL_RenderCopy(renderer, font.atlas, &font.cells.at(c), &dest);
            } else {
                SDL_RenderCopy(renderer, glyph->second, nullptr, &dest);
            }
        }
        // The check comes before the advance, so penX cannot grow past Pixel::limit on a very long
        // string.
        if (penX > static_cast<int>(Pixel::limit) - w) break;  // the rest lies off every screen
        penX += w;
    }
}

void RenderTextManager::cleanup() {
    Debug::Log("Cleaning up RenderTextManager: clearing " + std::to_string(fonts.size()) + " fonts");
    fonts.clear();
    // Only the registered instance clears the pointer. After delete this no member may be touched,
    // so the last log uses none.
    if (instance == this) instance = nullptr;
    delete this;
    Debug::Log("RenderTextManager instance deleted");
}

// The pointer is owned by the manager and dangles once the font is reloaded under the same name or
// cleanup runs.
const RenderTextManager::FontData* RenderTextManager::getFont(const std::string& name) const {
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second.get();
}
