// Preloaded into build/duskvane by the entry's tests: the X server refuses the game its window
// (no window id comes back), so GLFW reports a platform error while the window is being made. Only
// windows that show something are refused: GLFW's own input-only helper window is made as ever.
// The preload is not handed on: a message box the game starts gets its window.
#include <X11/Xlib.h>
#include <cstdlib>
#include <dlfcn.h>

__attribute__((constructor)) static void NotForChildren()
{
    unsetenv("LD_PRELOAD");
}

extern "C" Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width,
                                unsigned int height, unsigned int borderWidth, int depth, unsigned int windowClass,
                                Visual* visual, unsigned long valueMask, XSetWindowAttributes* attributes)
{
    if (windowClass != InputOnly)
        return 0;
    using Create = Window (*)(Display*, Window, int, int, unsigned int, unsigned int, unsigned int, int,
                              unsigned int, Visual*, unsigned long, XSetWindowAttributes*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "XCreateWindow"));
    return real != nullptr ? real(display, parent, x, y, width, height, borderWidth, depth, windowClass, visual,
                                  valueMask, attributes)
                           : 0;
}
