/*
 * Sets up, steps and retargets the image effects, and hands on an image's queue. SetUpEffect
 * records what an effect starts from (position, scale) and, for FadeTo and VerticalSlide, turns
 * the authored limit and duration into a signed per-second FXSpeed through AimSpeed. SetFXTarget
 * redoes that aim from the current value over FXRemaining. StepEffect advances the chosen effect
 * by FXSpeed times one fixed step, flipping direction flags at its bounds or clearing active when
 * a fade is done. FireQueue reactivates every queued entity and passes an effect, duration and
 * limit to those that all three queue lists reach.
 */
#include "game/flow/bImageBehaviour.h"

#include "engine/components/CameraView.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/bUIButtonBehaviour.h"

#include <algorithm>
#include <cmath>

// The image effects: their set-up, one fixed step of each, retargeting, and the queue an image
// hands on when its effect and show time are over.

namespace
{
// Flicker flips its visible half this often (in effect time).
constexpr float FlickerInterval = 0.0666667f;
// FadeUp fades this much slower than it rises.
constexpr float FadeUpFadeFactor = 0.005f;
// VerticalSlide limits are given in 1080-high screen coordinates.
constexpr float SlideLimitOrigin = 540.0f;
}

// --- Set-up and retargeting -----------------------------------------------------------------------

void bImageBehaviour::SetUpEffect(Coordinator& coordinator)
{
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    // Without both components the effect keeps its authored speed and limits unchanged.
    if (transform == nullptr || renderer == nullptr)
        return;
    switch (ImageFX)
    {
    case ImageEffect::UpAndDown:
        // The swing centre for an image not bound to the camera; a camera-bound image swings about
        // the camera instead.
        BasePosition = transform->position;
        break;
    case ImageEffect::FadeTo:
        // The signed difference: a fade authored downward goes down, as retargeted fades do.
        AimSpeed(FXLimits, renderer->opacity, FXDuration);
        break;
    case ImageEffect::VerticalSlide:
        if (BindToCamera)
        {
            // FXLimits is rewritten in place to an offset from the screen centre, the frame
            // cameraOffset uses; e.g. a limit of 740 becomes 200, and from cameraOffset.y 0 over 2
            // seconds gives FXSpeed 100.
            FXLimits -= SlideLimitOrigin;
            AimSpeed(FXLimits, cameraOffset.y, FXDuration);
        }
        else
        {
            // StepEffect moves only camera-bound slides, so here only the speed is computed.
            AimSpeed(FXLimits, transform->position.y, FXDuration);
        }
        break;
    case ImageEffect::ZoomInAndOut:
        BaseScale = {renderer->scaleX, renderer->scaleY};
        if (renderer->scaleX != 0.0f)
            ZoomRateY = renderer->scaleY * FXSpeed / renderer->scaleX;
        break;
    default:
        break;
    }
}

void bImageBehaviour::SetFXTarget(Coordinator& coordinator, float target)
{
    // Every effect stores the limit, but only FadeTo and VerticalSlide recompute FXSpeed.
    FXLimits = target;
    if (ImageFX == ImageEffect::FadeTo)
    {
        // E.g. opacity 1 toward 0 with 0.5 seconds left gives FXSpeed -2.
        if (const Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
            AimSpeed(target, renderer->opacity, FXRemaining);
    }
    else if (ImageFX == ImageEffect::VerticalSlide)
    {
        // Aimed from cameraOffset.y whether or not the image follows the camera.
        AimSpeed(target, cameraOffset.y, FXRemaining);
    }
}

// The speed is signed: a target below the start gives a negative FXSpeed, which the effects add as
// it is.
void bImageBehaviour::AimSpeed(float target, float from, float seconds)
{
    // No time to reach it in (an effect without a duration never runs): the speed stays finite.
    if (seconds != 0.0f)
        FXSpeed = (target - from) / seconds;
}

// --- One step ---------------------------------------------------------------------------------------

void bImageBehaviour::StepEffect(Coordinator& coordinator)
{
    Transform* transform = coordinator.GetComponent<Transform>(entity);
    Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
    if (transform == nullptr || renderer == nullptr)
        return;
    const float change = FXSpeed * FixedStepSeconds;
    switch (ImageFX)
    {
    case ImageEffect::Flicker:
        // Each flip resets the timer, so with FlickerTimer counting effect time the visible half
        // flips about fifteen times per second.
        if (FlickerTimer >= FlickerInterval)
        {
            FlickerOn = !FlickerOn;
            FlickerTimer = 0.0f;
        }
        // Called on every step, not only on a flip, so drawing follows FlickerOn even after
        // something else adds or removes the entity.
        ShowFlickerHalf(coordinator);
        break;
    case ImageEffect::UpAndDown:
    {
        Vector2 moved = transform->position;
        moved.y += Rising ? change : -change;
        MoveByHand(*transform, moved);
        // A camera-bound image swings about its place in front of the camera.
        const float base = BindToCamera ? CameraPosition(coordinator).y + cameraOffset.y : BasePosition.y;
        // Reaching a bound reverses the direction for the next step; e.g. base 100 and limit 20
        // turn the image down at 120 and up at 80.
        if (moved.y >= base + FXLimits)
            Rising = false;
        else if (moved.y <= base - FXLimits)
            Rising = true;
        break;
    }
    case ImageEffect::ZoomInAndOut:
    {
        const float sign = Growing ? 1.0f : -1.0f;
        renderer->scaleX += sign * change;
        renderer->scaleY += sign * ZoomRateY * FixedStepSeconds;
        // Growing stops at the start scale and shrinking at BaseScale.x / FXLimits; e.g. 200 with
        // limit 2 swings between 200 and 100.
        if (renderer->scaleX >= BaseScale.x)
            Growing = false;
        else if (renderer->scaleX <= BaseScale.x / FXLimits)
            Growing = true;
        break;
    }
    case ImageEffect::FadeTo:
        // Opacity moves by the signed speed; reaching 0 clears active, which hides the image.
        renderer->opacity += change;
        if (renderer->opacity <= 0.0f)
            active = false;
        break;
    case ImageEffect::FadeUp:
        // The offset grows at full rate but opacity falls at half a percent of it: at FXSpeed 100,
        // 100 and 0.5 per second.
        renderer->opacity -= change * FadeUpFadeFactor;
        BindTo_Offset_Y += change;
        break;
    case ImageEffect::VerticalSlide:
        if (BindToCamera)
            cameraOffset.y = FXSpeed >= 0.0f ? std::min(cameraOffset.y + change, FXLimits)
                                             : std::max(cameraOffset.y + change, FXLimits);
        break;
    case ImageEffect::FadeToAndOut:
        // Rises until opacity passes 1, then FadingOut latches and it falls; once FadeOutDone
        // latches at 0, every later step clears active again.
        if (renderer->opacity <= 1.0f && !FadingOut)
        {
            renderer->opacity += change;
        }
        else
        {
            FadingOut = true;
            renderer->opacity -= change;
            if (renderer->opacity <= 0.0f)
                FadeOutDone = true;
        }
        if (FadeOutDone)
            active = false;
        break;
    default:
        // No_FX, GoMainMenu, GoCredits and Delay only count time.
        break;
    }
}

void bImageBehaviour::ShowFlickerHalf(Coordinator& coordinator)
{
    // Membership changes only when it differs from FlickerOn, so repeated calls add or remove the
    // entity once.
    const bool drawn = IsInSystem<sRendererSystem>(coordinator, entity);
    if (FlickerOn && !drawn)
        coordinator.AddEntityToSystem<sRendererSystem>(entity);
    else if (!FlickerOn && drawn)
        coordinator.RemoveEntityFromSystem<sRendererSystem>(entity);
}

// --- Queue ------------------------------------------------------------------------------------------

void bImageBehaviour::FireQueue(Coordinator& coordinator)
{
    // E.g. two effects, three durations and one limit plan only the first target.
    const std::size_t planned = std::min({QueueToFX.size(), QueueToFXDuration.size(), QueueToFXLimits.size()});
    std::size_t index = 0;
    // QueueTargets is a std::set, so targets are visited in ascending Entity order, and that order
    // decides which entry each one gets.
    for (Entity target : QueueTargets)
    {
        // Restored before its behaviour is looked up, so a target without a behaviour is still
        // reactivated and unfrozen.
        coordinator.PauseQueue.Reactivate(target);
        coordinator.PauseQueue.Unfreeze(target);
        std::shared_ptr<IBehaviour> behaviour;
        if (coordinator.GetBehaviour(target, behaviour))
        {
            behaviour->active = true;
            // Entries beyond the shortest list start the entity with its own effect.
            if (index < planned)
            {
                const ImageEffect effect = QueueToFX[index];
                const float duration = QueueToFXDuration[index];
                const float limit = QueueToFXLimits[index];
                if (auto* image = dynamic_cast<bImageBehaviour*>(behaviour.get()))
                {
                    image->ImageFX = effect;
                    // The duration is set first because SetFXTarget aims FadeTo and VerticalSlide
                    // over FXRemaining.
                    image->FXDuration = image->FXRemaining = duration;
                    image->SetFXTarget(coordinator, limit);
                }
                else if (auto* button = dynamic_cast<bUIButtonBehaviour*>(behaviour.get()))
                {
                    button->StartQueuedEffect(coordinator, effect, duration, limit);
                }
            }
        }
        // Advances for every target, including those without a behaviour, so entries stay matched
        // to set order.
        ++index;
    }
    QueueFired = true;
}
