#include "engine/platform/window/sInputSystem.h"

#include "engine/components/CameraView.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/os/seam/Platform.h"
#include "engine/os/window/WindowState.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int LeftButton = 1;
constexpr int MiddleButton = 4;

// Key state values (see the class comment); the bits are what GetKeyState tests.
constexpr int KeyUp = 1;
constexpr int KeyPressedBit = 2;
constexpr int KeyHeld = 4;
constexpr int KeyReleased = 8;
constexpr int KeySettled = 16;

int NextKeyState(int state, bool down)
{
    if (down)
    {
        if (state & KeyPressedBit)
            return KeyHeld;
        if (state & KeyUp)
            return state | KeyPressedBit;
        return state;
    }
    if (state & KeyPressedBit)
        return KeyReleased;
    if (state & (KeyReleased | KeyHeld))
        return KeySettled;
    return KeyUp;
}

void MoveTo(Transform& transform, float x, float y)
{
    transform.previousPosition = transform.position;
    transform.position = {x, y};
}

// The world point of a framebuffer pixel (y up) for the current view.
Vector2 WorldPointOf(const Coordinator& coordinator, const Vector2& camera, float x, float y)
{
    return PixelToWorld(coordinator.Screen, camera, coordinator.ViewHeight, x, y);
}

bool CameraControlsAllowed(const Coordinator& coordinator)
{
    const IGameServices& game = coordinator.Game();
    return game.LevelPlaying() && game.TransitionIdle();
}
}

void sInputSystem::Update(Coordinator& coordinator)
{
    const Platform& platform = CurrentPlatform();
    if (coordinator.Unfocused || coordinator.KeyStatesDrops != platform.PressDrops())
        DropKeyStates(coordinator);
    // Behind another window every key stays dropped, but one seen up is ready again: the click
    // that brings the window back to the front is a press like any other, while a key held
    // through the focus change must still be let go first.
    UpdateKeyStates(coordinator);
    if (coordinator.Unfocused)
        return;
    UpdateCursorPosition(coordinator);
    if (CameraControlsAllowed(coordinator))
        RunCameraControls(coordinator);
    ClampCameraToBounds(coordinator);
    UpdatePointerFlags(coordinator);
}

void sInputSystem::DropKeyStates(Coordinator& coordinator)
{
    // 0 is a key not yet seen up: one still down must be let go and pressed again to count.
    for (auto& [code, state] : coordinator.KeyStates)
        state = 0;
    coordinator.KeyStatesDrops = CurrentPlatform().PressDrops();
    PointerFlags = 1;
}

void sInputSystem::UpdateKeyStates(Coordinator& coordinator)
{
    Platform& platform = CurrentPlatform();
    // A press let go again before this poll counts as down for this frame, as a press held for
    // one frame would.
    for (auto& [code, state] : coordinator.KeyStates)
        state = NextKeyState(state, platform.IsKeyDown(code) || platform.KeyPressLatched(code));
}

void sInputSystem::UpdateCursorPosition(Coordinator& coordinator)
{
    ClientPoint client;
    if (!CurrentPlatform().CursorPosition(client))
        return;
    const long flippedY = static_cast<long>(coordinator.Screen.framebufferHeight) - client.y;
    *coordinator.ScreenCursor = {client.x, flippedY};
    *coordinator.WorldCursor = {client.x, flippedY};

    const Transform* cameraTransform = coordinator.GetComponent<Transform>(coordinator.CameraEntity);
    const Vector2 camera = cameraTransform != nullptr ? cameraTransform->position : Vector2{};
    CursorPoint& world = *coordinator.WorldCursor;
    const Vector2 point =
        WorldPointOf(coordinator, camera, static_cast<float>(world.x), static_cast<float>(world.y));
    Transform* cursor = coordinator.CursorEntity != 0 ? coordinator.GetComponent<Transform>(coordinator.CursorEntity)
                                                      : nullptr;
    if (coordinator.GetKeyState(MiddleButton) == 0)
    {
        world = {static_cast<long>(point.x), static_cast<long>(point.y)};
        if (cursor != nullptr)
            MoveTo(*cursor, static_cast<float>(world.x), static_cast<float>(world.y));
    }
    else if (cursor != nullptr)
    {
        // The drag works in pixels, so the world point stays in them; only the sprite moves.
        MoveTo(*cursor, point.x, point.y);
    }

    if (WindowState::wheelOffset != 0 && coordinator.CursorEntity != 0)
    {
        // The cursor sprite keeps its size on screen at every zoom.
        if (Renderer* sprite = coordinator.GetComponent<Renderer>(coordinator.CursorEntity))
        {
            const float scale = coordinator.ViewHeight / ReferenceViewHeight * 20.0f;
            sprite->scaleX = scale;
            sprite->scaleY = scale;
        }
    }
}

void sInputSystem::RunCameraControls(Coordinator& coordinator)
{
    std::int32_t& wheel = WindowState::wheelOffset;
    if (wheel != 0)
    {
        // A fast flick reported at once (not exactly one notch) waits for a single notch.
        const int step = wheel == 1 ? 1 : wheel == -1 ? -1 : 0;
        if (step != 0)
            wheel = 0;
        coordinator.ViewHeight = coordinator.ViewHeight - static_cast<float>(step) * coordinator.ZoomStep;
        if (coordinator.ViewHeight < coordinator.ZoomMin)
            coordinator.ViewHeight = coordinator.ZoomMin;
        else if (coordinator.ViewHeight > coordinator.ZoomMax)
            coordinator.ViewHeight = coordinator.ZoomMax;
    }

    const CameraMotion motion = coordinator.Game().CameraMotionOf(coordinator, coordinator.CameraEntity);
    Transform* camera = coordinator.GetComponent<Transform>(coordinator.CameraEntity);
    if (motion == CameraMotion::NoCameraBehaviour || camera == nullptr)
        return;
    if (motion == CameraMotion::Moving)
    {
        EdgePanBlocked = true;
        return;
    }
    DragCamera(coordinator, *camera);
    PanAtEdge(coordinator, *camera);
}

void sInputSystem::DragCamera(Coordinator& coordinator, Transform& camera)
{
    const CursorPoint& hand = *coordinator.WorldCursor;
    switch (coordinator.GetKeyState(MiddleButton))
    {
    case 1:
        DragStartScreen = {static_cast<float>(hand.x), static_cast<float>(hand.y)};
        DragStartCamera = camera.position;
        break;
    case 2:
    {
        // The world cursor is in pixels while the button is down: the view follows the hand one
        // world unit per pixel of a 1080-line picture, at every zoom and on every screen.
        const float perPixel = ReferenceViewHeight / static_cast<float>(std::max(coordinator.Screen.picture.height, 1));
        MoveTo(camera, DragStartCamera.x - (static_cast<float>(hand.x) - DragStartScreen.x) * perPixel,
               DragStartCamera.y - (static_cast<float>(hand.y) - DragStartScreen.y) * perPixel);
        break;
    }
    default:
        break;
    }
}

void sInputSystem::PanAtEdge(Coordinator& coordinator, Transform& camera)
{
    const float x = static_cast<float>(coordinator.ScreenCursor->x);
    const float y = static_cast<float>(coordinator.ScreenCursor->y);
    const float width = static_cast<float>(coordinator.Screen.framebufferWidth);
    const float height = static_cast<float>(coordinator.Screen.framebufferHeight);
    // Only a pointer over the window pans: one that went out to the desktop is the player's
    // (y is up here, so the window's rows run from 1 to its height).
    const bool inside = x >= 0.0f && x < width && y > 0.0f && y <= height;
    const bool inBand =
        inside && (x <= 0.005f * width || x >= 0.995f * width || y <= 0.005f * height || y >= 0.995f * height);
    if (!inBand)
    {
        EdgePanBlocked = false;
        return;
    }
    if (EdgePanBlocked)
        return;
    const float dx = x - width * 0.5f;
    const float dy = y - height * 0.5f;
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // A cursor exactly on the centre (only in a very small window) points nowhere.
    if (length == 0.0)
        return;
    const float factor = static_cast<float>(1.0 / length);
    // "Camera Sensitivity" in the settings: world units per frame.
    const float speed = coordinator.Settings.cameraSensitivity;
    MoveTo(camera, camera.position.x + dx * factor * speed, camera.position.y + dy * factor * speed);
}

void sInputSystem::ClampCameraToBounds(Coordinator& coordinator)
{
    Transform* camera = coordinator.GetComponent<Transform>(coordinator.CameraEntity);
    if (camera == nullptr)
        return;
    const float halfHeight = coordinator.ViewHeight * 0.5f;
    const float halfWidth = halfHeight * coordinator.AspectRatio;
    const float* bounds = coordinator.CameraBounds;
    Vector2& p = camera->position;
    // A view wider (or taller) than the bounds shows them centred, with what lies around.
    if (halfWidth * 2.0f > bounds[2] - bounds[0] && bounds[2] > bounds[0])
    {
        const float middle = (bounds[0] + bounds[2]) * 0.5f;
        if (p.x != middle)
            MoveTo(*camera, middle, p.y);
    }
    else
    {
        if (p.x + halfWidth > bounds[2])
            MoveTo(*camera, bounds[2] - halfWidth, p.y);
        if (bounds[0] > p.x - halfWidth)
            MoveTo(*camera, bounds[0] + halfWidth, p.y);
    }
    if (halfHeight * 2.0f > bounds[3] - bounds[1] && bounds[3] > bounds[1])
    {
        const float middle = (bounds[1] + bounds[3]) * 0.5f;
        if (p.y != middle)
            MoveTo(*camera, p.x, middle);
    }
    else
    {
        if (p.y + halfHeight > bounds[3])
            MoveTo(*camera, p.x, bounds[3] - halfHeight);
        if (bounds[1] > p.y - halfHeight)
            MoveTo(*camera, p.x, bounds[1] + halfHeight);
    }
}

void sInputSystem::UpdatePointerFlags(Coordinator& coordinator)
{
    const int left = coordinator.GetKeyState(LeftButton);
    if (left >= 2)
        PointerFlags |= 2;
    else if (left == 0)
        PointerFlags = (PointerFlags & ~2) | 1;
}
