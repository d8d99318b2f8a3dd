// Preloaded into build/duskvane by the entry's tests: the X server refuses the process's first
// connections, as a busy server now and then does. DUSKVANE_REFUSED_DISPLAY_OPENS holds how many
// (a number, or "all"); each refusal is told on the standard error output.
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

extern "C" Display* XOpenDisplay(const char* name)
{
    static int refused = 0;
    const char* wanted = std::getenv("DUSKVANE_REFUSED_DISPLAY_OPENS");
    const bool all = wanted != nullptr && std::strcmp(wanted, "all") == 0;
    const int count = wanted != nullptr && !all ? std::atoi(wanted) : 0;
    if (all || refused < count)
    {
        ++refused;
        std::fprintf(stderr, "display open refused (%d)\n", refused);
        return nullptr;
    }
    using Open = Display* (*)(const char*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    return real != nullptr ? real(name) : nullptr;
}
