/*
 * Notes SIGTERM and SIGINT in two function-local atomic flags set by one handler: TakeCloseSignal
 * reads and clears the first, while the second stays set until the handlers are installed again or
 * ResetCloseSignals restores the default actions.
 */
#include "engine/os/seam/CloseSignals.h"

#include <atomic>
#include <csignal>

static std::atomic<bool>& CloseSignalSeen()
{
    static std::atomic<bool> seen{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
    return seen;
}

static std::atomic<bool>& CloseSignalEverSeen()
{
    static std::atomic<bool> seen{false};
    return seen;
}

static void NoteCloseSignal(int)
{
    CloseSignalSeen().store(true);
    CloseSignalEverSeen().store(true);
}

void InstallCloseSignalHandlers()
{
    // Touch the flag before any signal can arrive, so the handler never runs its initialisation.
    CloseSignalSeen().store(false);
    CloseSignalEverSeen().store(false);
    struct sigaction action = {};
    action.sa_handler = NoteCloseSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TakeCloseSignal()
{
    // Reading and clearing in one exchange means a signal landing between a separate load and
    // store is never lost.
    return CloseSignalSeen().exchange(false);
}

bool CloseSignalArrived()
{
    return CloseSignalEverSeen().load();
}

void ResetCloseSignals()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    CloseSignalSeen().store(false);
    CloseSignalEverSeen().store(false);
}
