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

// --- What the graphics driver takes ------------------------------------------------------------
// The figures of the software renderer (Mesa's llvmpipe), measured under a limit. A driver that
// runs out of address space while it makes its context ends the program on the spot, or fails
// with a reason that does not say memory; the game therefore counts what it will take first.
// - Making the context maps its libraries (a shader compiler among them): some 210 MB.
// - For a thread count N (see DriverThreadsFor) it starts N threads that draw and N that take
//   its other work, and its shader cache writes on up to DriverCacheThreads more; each thread
//   maps a thread's stack (8 MB under the usual stack limit of 8 MB).
// - Compiling a shader or drawing a frame then takes ten to twenty megabytes more.

// The libraries, with a little to spare.
inline constexpr std::size_t DriverLibraryRoom = std::size_t{224} << 20;
// The most threads the shader cache was seen to write on.
inline constexpr int DriverCacheThreads = 4;
// The driver starts at most this many threads that draw, whatever it is told.
inline constexpr int MostDriverThreads = 32;
// Under a limit, loading leaves this much free for the driver to compile and draw in.
inline constexpr std::size_t DriverRoom = std::size_t{32} << 20;
// A picture may be left out, a shader, sound or font not: pictures leave this much more free,
// so that the rest of a stage still loads.
inline constexpr std::size_t PictureRoom = DriverRoom + (std::size_t{32} << 20);
// What the game itself maps from the start of main until it asks for the context (its first
// threads and their stacks, the settings, the first decoders): measured some 70 MB.
inline constexpr std::size_t StartUpRoom = std::size_t{80} << 20;

// The thread count N the driver reads: the text of LP_NUM_THREADS where it is set (read as
// strtol reads it, base 0: "0x10" is 16, "0" no threads, a text that is no number as if unset),
// else the number of cores the process may run on (one core: no threads). Never below 0 nor
// above MostDriverThreads; a negative setting, too, reads as MostDriverThreads.
int DriverThreadsFor(const char* setting, int cores);
// DriverThreadsFor this process: its LP_NUM_THREADS and the cores of its affinity mask.
int DriverThreads();
// What making a context that starts `threads` threads takes, with DriverRoom to compile and draw
// in afterwards: the libraries and every thread's stack.
std::size_t DriverContextRoom(int threads);
// The most threads, at most `wanted`, whose context fits in `left` bytes; 0 when none does (the
// driver then draws on the thread that asks).
int DriverThreadsThatFit(int wanted, std::size_t left);
// Under a limit whose room cannot hold the context the driver would make, and where the player
// has not set LP_NUM_THREADS, sets it to DriverThreadsThatFit (counting StartUpRoom as taken by
// then): the driver draws with fewer threads instead of running out. Nothing without a limit.
// Call first thing in main, before any other thread starts: it changes the environment.
void FitDriverThreadsToAddressSpace();
