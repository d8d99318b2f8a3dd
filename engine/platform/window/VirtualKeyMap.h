#pragma once
#include <array>
#include <cstddef>

// The GLFW keys or mouse buttons behind one Windows virtual-key code. A code that stands for
// either of two keys (Shift, Control, Alt) lists both; a code the engine never polls has none.
struct GlfwInput
{
    enum class Device
    {
        None,
        Keyboard,
        Mouse
    };
    Device device = Device::None;
    int count = 0;
    std::array<int, 2> codes = {0, 0};
};

// Maps the virtual-key codes the engine polls: 1, 2, 4 (left, right, middle mouse button),
// 27 Escape, 32 Space, 37-40 Left, Up, Right, Down, 49-55 '1'-'7', 65-90 'A'-'Z', 16 either
// Shift, 160 left Shift, 17 either Control, 18 either Alt, 122 F11, 107 and 109 keypad plus and
// minus, 187 '=', 189 '-', 46 Delete.
GlfwInput GlfwInputForVirtualKey(int virtualKey);

// Whether any GLFW key or mouse button behind the virtual key is set in the given sets (indexed
// by GLFW code): how every platform answers a virtual-key poll from its physical keys.
template <class KeyBits, class ButtonBits>
bool AnyInputSet(int virtualKey, const KeyBits& keyBits, const ButtonBits& buttonBits)
{
    const GlfwInput input = GlfwInputForVirtualKey(virtualKey);
    for (int i = 0; i < input.count; ++i)
    {
        const auto code = static_cast<std::size_t>(input.codes[i]);
        if (input.device == GlfwInput::Device::Mouse ? buttonBits.test(code) : keyBits.test(code))
            return true;
    }
    return false;
}
