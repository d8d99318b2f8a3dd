#pragma once
#include <string>

// Names what is being loaded (a scene and its stage, a picture, a sound), so that an error that is
// not the engine's own (memory running out, a library's exception) can say where the loading
// stopped: such an error knows only its own short text ("std::bad_alloc"). Places nest, inner
// ones naming a part of the outer; one costs a string.
class LoadingPlace
{
public:
    explicit LoadingPlace(std::string what);
    ~LoadingPlace();
    LoadingPlace(const LoadingPlace&) = delete;
    LoadingPlace& operator=(const LoadingPlace&) = delete;

    // The places an exception left through, outermost first ("the scene X, waking its
    // behaviours"); "" when the last loading ended without one. A new outermost place forgets it.
    static std::string WhereLoadingStopped();
    // The places open now on this thread, outermost first, as WhereLoadingStopped joins them;
    // "" when nothing is being loaded.
    static std::string WhereLoadingNow();

private:
    int exceptionsAtStart;
};
