/*
 * A seeded random test of SpriteIndex::collect. With a view, collect must return drawable sprites
 * (a Transform and no UIComponent) in the store's list order and include every unrotated sprite
 * whose box overlaps the view. With no view it must return all drawable sprites. Stage builds the
 * store and a brute-force reference list. Each of 200 frames compares collect against that list,
 * then stirs the sprites so the index must follow moves, resizes, rotations, additions and
 * deletions. The closing checks require the returned counts to stay far below a full scan and the
 * index's moving set to stay small.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "EntityManager.h"
#include "ParallaxLayer.h"
#include "SpriteIndex.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "UIComponent.h"

namespace {

using Area = SpriteIndex::Area;

// Brute-force box test. A negative size flips the box, so min and max of x and x + w give the real
// span: width 10 at sizeX -2 from posX 100 covers 80 to 100. A CENTER anchor moves the origin back
// by half the size.
bool overlaps(const SpriteRenderer& s, const Transform& t, const Area& view) {
    const float w = static_cast<float>(s.textureWidth) * t.sizeX, h = static_cast<float>(s.textureHeight) * t.sizeY;
    float x = t.posX, y = t.posY;
    if (s.anchor == CENTER) {
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    // Edges that only touch count as overlapping, because the tests use <= and >=.
    return std::min(x, x + w) <= view.right && std::max(x, x + w) >= view.left && std::min(y, y + h) <= view.bottom &&
           std::max(y, y + h) >= view.top;
}

struct Stage {
    EntityManager store{"index"};
    // The fixed seed makes every run build and stir the same sprites.
    std::mt19937 rng{7};
    std::vector<std::pair<SpriteRenderer*, Transform*>> sprites;

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Returns 0 to n - 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void add() {
        const EntityId id = store.createEntity();
        // About one entity in 20 (kind 0) gets no Transform and is not drawable. Kind 1 also gets
        // a UIComponent, which excludes it as well.
        const int kind = pick(20);
        if (kind != 0) {
            auto transform = std::make_shared<Transform>(TransformParameters(
                uniform(-5000, 20000), uniform(-3000, 3000), 0, pick(4) == 0 ? -2.0f : 2.0f, 2, TOP_LEFT));
            store.addComponent(id, typeid(Transform), transform);
        }
        auto sprite = std::make_shared<SpriteRenderer>();
        // Texture sides run from 8 to 107.
        sprite->textureWidth = 8 + pick(100);
        sprite->textureHeight = 8 + pick(100);
        sprite->anchor = pick(2) ? CENTER : TOP_LEFT;
        store.addComponent(id, typeid(SpriteRenderer), sprite);
        if (kind == 1) store.addComponent(id, typeid(UIComponent), std::make_shared<UIComponent>());
    }

    // Every drawable sprite in list order, as the render system used to find them.
    std::vector<const SpriteRenderer*> all() const {
        std::vector<const SpriteRenderer*> out;
        for (const auto& [id, component] : store.list<SpriteRenderer>())
            if (store.getComponent<Transform>(id) && !store.getComponent<UIComponent>(id))
                out.push_back(static_cast<const SpriteRenderer*>(component));
        return out;
    }

    // Makes 30 random edits, each on a random listed sprite, skipping entities without a
    // Transform. The edits cover large moves, mirroring, width changes and rotation, and the index
    // must see each one on the next collect.
    void stir() {
        const auto& list = store.list<SpriteRenderer>();
        for (int n = 0; n < 30; ++n) {
            const EntityId id = list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))].entity;
            auto* t = store.getComponent<Transform>(id);
            auto* s = store.getComponent<SpriteRenderer>(id);
            if (!t) continue;
            switch (pick(5)) {
                case 0: t->posX += uniform(-3000, 3000); break;
                case 1: t->posY = uniform(-3000, 3000); break;
                case 2: t->sizeX = -t->sizeX; break;
                case 3: s->textureWidth = 8 + pick(300); break;
                // A rotated sprite leaves the completeness check below, because overlaps ignores
                // rotation.
                default: t->rotZ = uniform(0, 360); break;
            }
        }
        if (pick(3) == 0) add();
        // The deletion only takes effect once processDeletion runs, before the next collect.
        if (pick(3) == 0) store.deleteEntity(list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))].entity);
        store.processDeletion();
    }
};

}  // namespace

TEST(SpriteIndex, FindsEverySpriteOverTheViewInListOrderWhileSpritesMove) {
    Stage stage;
    for (int i = 0; i < 3000; ++i) stage.add();
    SpriteIndex index;
    std::vector<SpriteIndex::Entry> out;
    std::size_t looked = 0, shown = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const float x = stage.uniform(-6000, 21000), y = stage.uniform(-3500, 3000);
        // The view is 1 to 1600 wide and 1 to 1200 high, so it covers a small part of the
        // scattered sprites.
        const Area view{x, y, x + stage.uniform(1, 1600), y + stage.uniform(1, 1200)};
        index.collect(stage.store, &view, out);
        const std::vector<const SpriteRenderer*> all = stage.all();
        // In list order: a subsequence of every drawable sprite.
        std::size_t at = 0;
        // at never moves back. An entry that appears only earlier in the reference list, or not at
        // all, drives at to all.size().
        for (const auto& entry : out) {
            while (at < all.size() && all[at] != entry.sprite) ++at;
            ASSERT_LT(at, all.size()) << "frame " << frame << ": out of order or not drawable";
            // Each entry must carry the Transform of its own sprite's entity.
            EXPECT_EQ(entry.transform, stage.store.getComponent<Transform>(entry.sprite->entityId));
        }
        for (const SpriteRenderer* sprite : all) {
            const Transform& t = *stage.store.getComponent<Transform>(sprite->entityId);
            // Only completeness is checked here, so collect may return extra sprites near the
            // view.
            if (t.rotZ != 0.0f || !overlaps(*sprite, t, view)) continue;
            ++shown;
            EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.sprite == sprite; }))
                << "frame " << frame << ": sprite of entity " << sprite->entityId << " over the view was missed";
        }
        looked += out.size();
        // out still holds the viewed result, so this size check also requires collect to replace
        // out's contents rather than append.
        index.collect(stage.store, nullptr, out);
        ASSERT_EQ(out.size(), all.size()) << "no view: every sprite";
        stage.stir();
    }
    // Makes sure enough views actually hit sprites for the missed-sprite check to mean something.
    EXPECT_GT(shown, 200u);
    // 200 frames of 3000 sprites is 600000; the returned total must stay under a quarter of that,
    // 150000.
    EXPECT_LT(looked, 200u * 3000u / 4) << "far fewer looked at than there are";
    EXPECT_LT(index.movingCount(), stage.all().size() / 2);
}
