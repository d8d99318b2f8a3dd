#pragma once
#include <chrono>

// How long a test waits for the real game to show its window, to load or to end. A sanitizer build
// of the game starts and loads many times slower (several minutes under ThreadSanitizer on a busy
// machine).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::chrono::seconds Patience{300};
#else
inline constexpr std::chrono::seconds Patience{60};
#endif

// A virtual screen this small keeps the software renderer's frames short, for tests that read the
// game's behaviour rather than its pixels.
inline constexpr int SmallScreenWidth = 640;
inline constexpr int SmallScreenHeight = 360;
