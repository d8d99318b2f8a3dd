/*
 * Turns an animation state into its one-shot prefab, makes that prefab, moves it to the given
 * point and starts its animation in that state.
 */
#include "engine/systems/OneShotEffects.h"
#include "engine/components/Animation.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/platform/datafiles/PrefabFile.h"

namespace
{
const char* PrefabOf(int animationState)
{
    switch (animationState)
    {
    case 7:
        return "OneshotExplosion";
    case 12:
        return "OneshotEnemyDamage";
    case 13:
        return "OneshotEnemyDeath";
    case 15:
        return "OneshotSparks";
    default:
        return nullptr;
    }
}

constexpr int SparksState = 15;
}

Entity SpawnOneShot(const int& animationState, Coordinator& coordinator, Vector2 position)
{
    const char* prefab = PrefabOf(animationState);
    // States without a prefab spawn nothing.
    if (prefab == nullptr)
        return NO_ENTITY;
    // The state is copied before the prefab is made, so everything below uses one value even if
    // the referenced int changes meanwhile.
    const int state = animationState;
    const Entity effect = InstantiatePrefab(coordinator, prefab);

    Renderer* renderer = coordinator.GetComponent<Renderer>(effect);
    Vector2 target = position;
    // Sparks rise by half the renderer's scaleY: with scaleY 40 and position y 100, the target y
    // is 120.
    if (state == SparksState && renderer != nullptr)
        target.y += renderer->scaleY * 0.5f;
    if (Transform* transform = coordinator.GetComponent<Transform>(effect))
    {
        // previousPosition takes the prefab's own position, the place it held before this move.
        transform->previousPosition = transform->position;
        transform->position = target;
    }
    if (Animation* animation = coordinator.GetComponent<Animation>(effect))
    {
        animation->AnimationState = state;
        animation->oneShotSpawned = true;
    }
    if (renderer != nullptr)
        renderer->animated = true;
    return effect;
}
