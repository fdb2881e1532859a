#include "RenderSystem.h"

void RenderSystem::render(EntityManager&, SDL_Renderer*) {}
