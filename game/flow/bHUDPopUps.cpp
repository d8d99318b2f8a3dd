/*
 * Runs the HUD's moving parts on the scene's single HUD. Update feeds queued pop-up messages into
 * idle pooled texts, one a frame. The static operations reach the HUD through HUDInstance and
 * switch its listed elements on and off. Showing goes either straight through a behaviour's active
 * flag or through the coordinator's pause queue (unfreeze, reactivate, deactivate); the pause menu
 * unfreezes the confirmation pages while leaving them hidden. Off-screen markers are recomputed
 * from the view region on each call and only move, resize and turn entities that already exist.
 * End pop-ups wait in the fade overlay's queue until the overlay fires it.
 */
#include "engine/components/Font.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bHUD.h"
#include "game/flow/bImageBehaviour.h"

namespace
{
// Screen pixels kept clear of the HUD's corners and bar.
constexpr float TopLeftReserveX = 360.0f;
constexpr float TopLeftReserveY = 115.0f;
constexpr float TopRightReserveX = 182.0f;
constexpr float TopRightReserveY = 187.0f;
// The bar's ends and its ramps, as distances from the edges of a 16:9 view.
constexpr float ReferenceHalfWidth = 960.0f;
// On the 16:9 reference the flat raised middle spans 960 - 705 = 255 pixels each side of the
// centre, and the ramps begin 960 - 643 = 317 pixels out, so each ramp is 62 pixels wide.
constexpr float BarHalfClear = 705.0f;
constexpr float RampStart = 643.0f;
constexpr float BarRaise = 80.0f;
// Rise per unit along a ramp. The distance into a ramp is already in world units, so the slope
// is not scaled again: the ramps meet the raised middle at every zoom.
constexpr float RampSlope = 1.258f;

// Shows or hides an element by setting its behaviour's active flag; an entity without a behaviour
// is left as it is.
void SetActive(Coordinator& coordinator, Entity entity, bool active)
{
    if (std::shared_ptr<IBehaviour> behaviour; coordinator.GetBehaviour(entity, behaviour))
        behaviour->active = active;
}

// Moves an entity and sets its drawn size together; position and scale are each skipped when the
// entity lacks that component. The old position is copied to previousPosition before the new one
// is written.
void Place(Coordinator& coordinator, Entity entity, Vector2 place, Vector2 size)
{
    if (Transform* transform = coordinator.GetComponent<Transform>(entity))
    {
        transform->previousPosition = transform->position;
        transform->position = place;
    }
    if (Renderer* renderer = coordinator.GetComponent<Renderer>(entity))
    {
        renderer->scaleX = size.x;
        renderer->scaleY = size.y;
    }
}

void Turn(Coordinator& coordinator, Entity entity, Vector2 direction)
{
    if (Transform* transform = coordinator.GetComponent<Transform>(entity))
        transform->SetRotationFromDirection(direction);
}
}

void bHUD::Update(Coordinator& coordinator)
{
    if (PopUpMessages.empty())
        return;
    // Takes the first pooled text, in set order, whose behaviour exists and is idle. Texts still
    // showing an earlier message are skipped, and if all are busy the message waits for a later
    // frame.
    for (Entity entity : PopUpTextEntities)
    {
        std::shared_ptr<IBehaviour> behaviour;
        if (!coordinator.GetBehaviour(entity, behaviour) || behaviour->active)
            continue;
        if (Font* font = coordinator.GetComponent<Font>(entity))
            font->message = PopUpMessages.front();
        // A reused text is put back at its starting camera offset or world position, so it starts
        // again from where the prefab placed it rather than where the last message left it.
        if (const auto text = std::dynamic_pointer_cast<bFontBehaviour>(behaviour))
        {
            if (text->BindToCamera)
                text->cameraOffset = text->StartCameraOffset;
            else if (Font* font = coordinator.GetComponent<Font>(entity))
            {
                font->worldXPos = text->StartWorldPosition.x;
                font->worldYPos = text->StartWorldPosition.y;
            }
        }
        behaviour->active = true;
        // The message leaves the queue only once a text has taken it, and the return limits the
        // hand-out to one per frame.
        PopUpMessages.pop_front();
        return;
    }
}

void bHUD::PushPopUpText(const std::string& message)
{
    std::deque<std::string>& messages = HUDInstance()->PopUpMessages;
    if (messages.size() <= PopUpQueueLimit)
        messages.push_back(message);
}

void bHUD::ShowPlayerDeathIcon(Coordinator& coordinator, Entity soldier)
{
    const bHUD& hud = *HUDInstance();
    const Identifier* identifier = coordinator.GetComponent<Identifier>(soldier);
    if (identifier == nullptr)
        return;
    const std::string& name = identifier->name;
    // Tries numbers 1 up to the length of the shorter list: a soldier named "Player_3" lights
    // DeathIcons[2]. A name with no matching number, or a soldier without an Identifier, changes
    // nothing.
    for (std::size_t i = 1; i <= hud.SoldierPortraits.size() && i <= hud.DeathIcons.size(); ++i)
        if (name == "Player_" + std::to_string(i))
            SetActive(coordinator, hud.DeathIcons[i - 1], true);
}

void bHUD::UpdateOffscreenMarker(Coordinator& coordinator, Vector2 soldier, int soldierNumber, float right, float left,
                                 float top, float bottom, float scale)
{
    const bHUD& hud = *HUDInstance();
    // Soldier n needs both slots 2n - 2 and 2n - 1; with eight entries, number 5 asks for index 9
    // and is turned away.
    if (soldierNumber < 1 || static_cast<std::size_t>(2 * soldierNumber - 1) >= hud.OffscreenMarkers.size())
        return;
    const Entity icon = hud.OffscreenMarkers[2 * soldierNumber - 2];
    const Entity marker = hud.OffscreenMarkers[2 * soldierNumber - 1];
    const float s = scale;
    const float mw = hud.MarkerSize.x;
    const float mh = hud.MarkerSize.y;
    // The allowed band is the view region shrunk by one marker size on each side; with scale 2 and
    // a marker 20 wide, the marker never sits closer than 40 world units to the left or right
    // edge.
    const float xLo = left + mw * s;
    const float xHi = right - mw * s;
    const float yLo = bottom + mh * s;
    const float yHi = top - mh * s;
    // Corner limits: beyond them the marker would sit on the HUD's top-left or top-right elements.
    const float topLeftX = left + (mw + TopLeftReserveX) * s;
    const float topLeftY = top - (mh + TopLeftReserveY) * s;
    const float topRightX = right - (mw + TopRightReserveX) * s;
    const float topRightY = top - (mh + TopRightReserveY) * s;

    float x = soldier.x;
    bool horizontal = true;
    if (soldier.x < left)
    {
        Turn(coordinator, marker, {-1.0f, 0.0f});
        // A soldier off the left side but higher than the corner's lower limit is placed just
        // right of the top-left corner, otherwise at the left band edge; the right side below
        // works the same way.
        x = soldier.y > topLeftY ? topLeftX : xLo;
    }
    else if (soldier.x > right)
    {
        Turn(coordinator, marker, {1.0f, 0.0f});
        x = soldier.y > topRightY ? topRightX : xHi;
    }
    else
        horizontal = false;

    float y = soldier.y;
    bool vertical = true;
    if (soldier.y < bottom)
    {
        // Above the HUD bar in the middle, and along the ramps at its shoulders.
        Turn(coordinator, marker, {0.0f, -1.0f});
        // The bar stands in the middle of the window whatever its width: its ends are measured
        // from the view's centre (on a 16:9 view, the same as from its edges).
        const float middle = (left + right) * 0.5f;
        const float barLeft = middle - (ReferenceHalfWidth - BarHalfClear) * s;
        const float barRight = middle + (ReferenceHalfWidth - BarHalfClear) * s;
        const float rampLeft = middle - (ReferenceHalfWidth - RampStart) * s;
        const float rampRight = middle + (ReferenceHalfWidth - RampStart) * s;
        // With scale 1 and the view centred on 0, the raised middle runs from -255 to 255 and the
        // ramps reach to plus or minus 317. A soldier below at x = 280 is on the right ramp and
        // gets yLo + 80 - 25 x 1.258, about yLo + 48.5. Outside the ramps the marker rests on yLo.
        y = yLo;
        if (x > barLeft && x < barRight)
            y = yLo + BarRaise * s;
        else if (x >= barRight && x <= rampRight)
            y = yLo + BarRaise * s - (x - barRight) * RampSlope;
        else if (x >= rampLeft && x <= barLeft)
            y = yLo + (x - rampLeft) * RampSlope;
    }
    else if (soldier.y > top)
    {
        Turn(coordinator, marker, {0.0f, 1.0f});
        y = yHi;
        // Above the view the marker hugs the top edge, except over the corners, where it drops
        // below their reserved areas.
        if (x < topLeftX)
            y = topLeftY;
        else if (x > topRightX)
            y = topRightY;
    }
    else
        vertical = false;

    // The final clamp keeps the marker inside the band wherever the corner and bar adjustments, or
    // the untouched coordinate of the other axis, would put it.
    if (y < yLo)
        y = yLo;
    else if (y > yHi)
        y = yHi;
    if (x < xLo)
        x = xLo;
    else if (x > xHi)
        x = xHi;

    // Icon and marker share one place, and both sizes are their remembered scales times the zoom,
    // so they keep their size on screen.
    Place(coordinator, icon, {x, y}, {hud.IconSize.x * s, hud.IconSize.y * s});
    Place(coordinator, marker, {x, y}, {mw * s, mh * s});
    // Only for a soldier outside on both axes is the marker turned straight at it, replacing the
    // axis direction set above.
    if (horizontal && vertical)
        Turn(coordinator, marker, {soldier.x - x, soldier.y - y});
}

void bHUD::HideOffscreenMarker(Coordinator& coordinator, int soldierNumber)
{
    const bHUD& hud = *HUDInstance();
    if (soldierNumber < 1 || static_cast<std::size_t>(2 * soldierNumber - 1) >= hud.OffscreenMarkers.size())
        return;
    coordinator.PauseQueue.Deactivate(hud.OffscreenMarkers[2 * soldierNumber - 2], coordinator);
    coordinator.PauseQueue.Deactivate(hud.OffscreenMarkers[2 * soldierNumber - 1], coordinator);
}

void bHUD::ShowPauseMenu(Coordinator& coordinator)
{
    const bHUD& hud = *HUDInstance();
    // The level title is hidden so it does not sit over the menu; nothing here shows it again.
    for (Entity title : hud.LevelTitleEntities)
        SetActive(coordinator, title, false);
    for (Entity element : hud.PauseMenuEntities)
    {
        coordinator.PauseQueue.Unfreeze(element);
        // Each element takes the HUD's own active flag, so the menu appears only while the HUD
        // behaviour itself is active.
        SetActive(coordinator, element, hud.active);
    }
    // The pages stay hidden until a pause-menu button shows them.
    for (Entity element : hud.ConfirmationEntities)
        coordinator.PauseQueue.Unfreeze(element);
}

void bHUD::HidePauseMenu(Coordinator& coordinator)
{
    const bHUD& hud = *HUDInstance();
    // Only the active flags are cleared; nothing is frozen again here.
    for (Entity element : hud.PauseMenuEntities)
        SetActive(coordinator, element, false);
    for (Entity element : hud.ConfirmationEntities)
        SetActive(coordinator, element, false);
}

void bHUD::StartTitleEffects(Coordinator& coordinator)
{
    const bHUD& hud = *HUDInstance();
    // The first entry is started by the level rules when the opening pan begins.
    for (std::size_t i = 1; i < hud.LevelTitleEntities.size(); ++i)
    {
        const auto image = coordinator.GetBehaviourAs<bImageBehaviour>(hud.LevelTitleEntities[i]);
        if (image == nullptr)
            continue;
        // A one-second effect, restarted from full, moves each entry back to the camera height it
        // had in Awake and then hides it.
        image->FXDuration = 1.0f;
        image->FXRemaining = 1.0f;
        image->RetargetFX(coordinator, image->initialCameraOffset.y);
        image->HideWhenFXEnds = true;
    }
}

void bHUD::ShowEndPopup(Coordinator& coordinator, Entity popup)
{
    // The overlay is reactivated through the pause queue first, then given the HUD's active flag.
    coordinator.PauseQueue.Reactivate(FadeOverlay);
    std::shared_ptr<IBehaviour> behaviour;
    if (!coordinator.GetBehaviour(FadeOverlay, behaviour))
        return;
    behaviour->active = active;
    // The pop-up joins the overlay's queue, which the overlay fires once its effect and show timer
    // have run out, or when it hides.
    if (const auto overlay = std::dynamic_pointer_cast<bImageBehaviour>(behaviour))
        overlay->QueueTargets.insert(popup);
}

void bHUD::ResumeSoldierList(Coordinator& coordinator)
{
    // Every portrait's name holds "DP", so the portraits stay frozen under the end pop-up.
    const bHUD& hud = *HUDInstance();
    for (Entity portrait : hud.SoldierPortraits)
    {
        const Identifier* identifier = coordinator.GetComponent<Identifier>(portrait);
        // A portrait without an Identifier stays frozen too.
        if (identifier != nullptr && identifier->name.find("DP") == std::string::npos)
            coordinator.PauseQueue.Unfreeze(portrait);
    }
}
