#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/sSystemBase.h"

#include <array>
#include <cstdint>

class Transform;

// The first system of every frame: turns the keys polled with the frame's window events
// (Coordinator::Update pumps them) into key states (read through Coordinator::GetKeyState),
// places the world and screen cursor points and the cursor entity, and runs the player's camera
// controls in a level (wheel zoom, middle-button drag, edge panning), then keeps the view inside
// the camera bounds. It owns no entities.
// The drag moves the view one world unit per pixel of a 1080-line picture, whatever the window's
// size; the edge pans only while the pointer is over the window (the pointer is never held in).
//
// Key state values per polled code: 0 seeded or dropped (not yet seen up), 1 up, 3 pressed this
// frame, 4 held, 8 released after a one-frame press, 16 settled. A one-frame click reads 1, 3, 4, 0 in
// four frames, and so does a click pressed and let go between two frames' polls; a new press
// while the key is released or settled is not seen.
class sInputSystem : public sSystemBase
{
public:
    static constexpr const char* ClassName = "sInputSystem";

    // The virtual-key codes polled every frame, each with a state in Coordinator::KeyStates
    // (engine/platform/window/VirtualKeyMap.h names their keys).
    static constexpr std::array<int, 52> PolledKeyCodes = {
        1,  2,  4,  27, 32, 37, 38, 39, 40, 49, 50, 51, 52, 53, 54, 55, 65, 66,
        67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
        85, 86, 87, 88, 89, 90, 17, 160, 18, 122, 107, 109, 187, 189, 46, 16};

    // A drop of the presses (a box was shown, the window lost the focus: Platform::DropPresses)
    // sets every key state to 0 and the pointer word to 1, so that nothing pressed or held
    // before it acts again. While the game window is not in front the keys stay dropped, but a
    // key seen up there reads 1 (up), so that a press arriving with the focus (the click that
    // brings the window to the front) counts; nothing else changes.
    void Update(Coordinator& coordinator) override;

    // Places both cursor points (y up) and the cursor entity. Nothing changes when the cursor
    // cannot be measured.
    static void UpdateCursorPosition(Coordinator& coordinator);
    // Keeps the view inside Coordinator::CameraBounds; when the view is larger than the bounds
    // the minimum side wins. Nothing happens without a camera Transform.
    static void ClampCameraToBounds(Coordinator& coordinator);

    // The world cursor (in pixels while the middle button is down) when the drag began.
    Vector2 DragStartScreen;
    // The camera position when the drag began.
    Vector2 DragStartCamera;
    // Left-button word the menu sliders read: 1 up, 3 down (from the frame after the press
    // until the button has settled).
    std::int32_t PointerFlags = 1;
    // Set while a scripted camera move runs; edge panning waits until the cursor has left the
    // edge band once.
    bool EdgePanBlocked = false;

private:
    void DropKeyStates(Coordinator& coordinator);
    void UpdateKeyStates(Coordinator& coordinator);
    void RunCameraControls(Coordinator& coordinator);
    void DragCamera(Coordinator& coordinator, Transform& camera);
    void PanAtEdge(Coordinator& coordinator, Transform& camera);
    void UpdatePointerFlags(Coordinator& coordinator);
};
