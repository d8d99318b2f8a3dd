/*
 * Checks GlfwInputForVirtualKey, which turns a numeric key code into a device (mouse, keyboard or
 * none) and the GLFW codes held in the first count entries of codes. A fixed table pins the
 * expected result for chosen codes. A second pass walks sInputSystem::PolledKeyCodes, requiring
 * each to reach a real input and no two to share one, except where the two Shift codes overlap.
 */
#include "engine/platform/window/VirtualKeyMap.h"
#include "engine/platform/window/sInputSystem.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <set>

namespace
{
using Device = GlfwInput::Device;

// glfw is a set, so the order of codes inside the input does not matter.
struct KeyCase
{
    int virtualKey;
    Device device;
    std::set<int> glfw;
};

// The generic Shift, Control and Alt codes map to both the left and right keys, while 160 maps to
// left Shift alone. Each None row expects an empty list.
const KeyCase Cases[] = {
    {1, Device::Mouse, {GLFW_MOUSE_BUTTON_LEFT}},
    {2, Device::Mouse, {GLFW_MOUSE_BUTTON_RIGHT}},
    {4, Device::Mouse, {GLFW_MOUSE_BUTTON_MIDDLE}},
    {27, Device::Keyboard, {GLFW_KEY_ESCAPE}},
    {32, Device::Keyboard, {GLFW_KEY_SPACE}},
    {37, Device::Keyboard, {GLFW_KEY_LEFT}},
    {38, Device::Keyboard, {GLFW_KEY_UP}},
    {39, Device::Keyboard, {GLFW_KEY_RIGHT}},
    {40, Device::Keyboard, {GLFW_KEY_DOWN}},
    {49, Device::Keyboard, {GLFW_KEY_1}},
    {55, Device::Keyboard, {GLFW_KEY_7}},
    {65, Device::Keyboard, {GLFW_KEY_A}},
    {87, Device::Keyboard, {GLFW_KEY_W}},
    {90, Device::Keyboard, {GLFW_KEY_Z}},
    {16, Device::Keyboard, {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT}},
    {160, Device::Keyboard, {GLFW_KEY_LEFT_SHIFT}},
    {17, Device::Keyboard, {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL}},
    {18, Device::Keyboard, {GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT}},
    {122, Device::Keyboard, {GLFW_KEY_F11}},
    {107, Device::Keyboard, {GLFW_KEY_KP_ADD}},
    {109, Device::Keyboard, {GLFW_KEY_KP_SUBTRACT}},
    {187, Device::Keyboard, {GLFW_KEY_EQUAL}},
    {189, Device::Keyboard, {GLFW_KEY_MINUS}},
    {46, Device::Keyboard, {GLFW_KEY_DELETE}},
    // Never polled: Enter, '8', '0', 'a' as a code, the right Shift's own code, F12, 0.
    {13, Device::None, {}},
    {56, Device::None, {}},
    {48, Device::None, {}},
    {97, Device::None, {}},
    {161, Device::None, {}},
    {123, Device::None, {}},
    {0, Device::None, {}},
};

// Only the first count entries of codes are filled in.
std::set<int> CodesOf(const GlfwInput& input)
{
    return std::set<int>(input.codes.begin(), input.codes.begin() + input.count);
}
}

TEST(VirtualKeyMap, MapsEachCodeToItsGlfwInputs)
{
    for (const KeyCase& c : Cases)
    {
        const GlfwInput input = GlfwInputForVirtualKey(c.virtualKey);
        EXPECT_EQ(input.device, c.device) << "code " << c.virtualKey;
        EXPECT_EQ(CodesOf(input), c.glfw) << "code " << c.virtualKey;
    }
}

TEST(VirtualKeyMap, EveryPolledCodeReachesItsOwnInput)
{
    // Every code the input system polls reaches some input, and no two codes share one except
    // the two Shift codes (left Shift is part of either Shift).
    std::set<std::pair<int, int>> seen;
    for (int code : sInputSystem::PolledKeyCodes)
    {
        const GlfwInput input = GlfwInputForVirtualKey(code);
        ASSERT_NE(input.device, Device::None) << "code " << code;
        for (int glfw : CodesOf(input))
        {
            // Keyed by device and code, since a mouse button number and a key number may coincide
            // without being the same input.
            const bool fresh = seen.insert({static_cast<int>(input.device), glfw}).second;
            // Code 16 reaches left Shift, which 160 also claims, so a repeat is accepted for
            // either of them in whatever order they are polled.
            EXPECT_TRUE(fresh || code == 16 || code == 160) << "code " << code;
        }
    }
}
