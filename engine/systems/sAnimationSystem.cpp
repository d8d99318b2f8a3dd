/*
 * Steps each member's animation frame on its own timer, then looks up the spritesheet for its tags
 * and state name and takes that sheet's frame delay.
 */
#include "engine/systems/sAnimationSystem.h"
#include "engine/components/Animation.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "engine/platform/assets/ResourceManager.h"

void sAnimationSystem::Update(Coordinator& coordinator)
{
    cComponentContainer<Animation>& animations = coordinator.ComponentManager.GetContainer<Animation>();
    cComponentContainer<Identifier>& identifiers = coordinator.ComponentManager.GetContainer<Identifier>();
    for (Entity entity : entities)
    {
        Animation* animation = animations.Find(entity);
        if (animation == nullptr)
            continue;
        animation->timer += coordinator.DeltaTime;
        // The timer resets to zero and the excess is dropped, so at most one frame advances per
        // update: with a speed of 0.1 and a delta of 0.25, frameIndex rises by one.
        if (animation->timer >= animation->AnimationSpeed)
        {
            animation->timer = 0.0f;
            ++animation->frameIndex;
        }
        const Identifier* identifier = identifiers.Find(entity);
        // Members without an Identifier still advance but keep their current speed.
        if (identifier == nullptr)
            continue;
        key.second = animation->StateNameText();
        // Tags are tried in order. The first tag whose sheet is found sets AnimationSpeed, and if
        // none matches the old speed stays.
        for (const std::string& tag : identifier->tags)
        {
            key.first = tag;
            const SpritesheetResult* sheet = coordinator.ResourceManager.GetSpritesheet(
                key, animation->frameIndex, animation->finished, animation->HoldState);
            if (sheet->found)
            {
                animation->AnimationSpeed = sheet->data.frameDelay;
                break;
            }
        }
    }
}
