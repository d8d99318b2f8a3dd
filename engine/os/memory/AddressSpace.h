#pragma once
#include <cstddef>

// The address space the process may still use when it runs under a limit (RLIMIT_AS, as a user's
// `ulimit -v` or `prlimit --as` sets it). Where memory is limited so, the game's own loading keeps
// clear of the end: the graphics driver must still find room to draw, and a driver that finds
// none may end the program on the spot. Any thread.

// What the process may still map: its limit less what it has mapped now; the largest size when
// it has no limit (or what it has mapped cannot be read).
std::size_t AddressSpaceLeft();

// Whether `bytes` more may be taken for loading and still leave `room` free (what the heap holds
// free counts as room). Always true without a limit.
bool RoomToLoad(std::size_t bytes, std::size_t room);

// Under a limit, loading leaves this much free for the driver: a software renderer compiling a
// shader or drawing a frame takes ten to twenty megabytes and ends the program when it finds none.
inline constexpr std::size_t DriverRoom = std::size_t{32} << 20;
// A picture may be left out, a shader, sound or font not: pictures leave this much more free,
// so that the rest of a stage still loads.
inline constexpr std::size_t PictureRoom = DriverRoom + (std::size_t{32} << 20);
