#pragma once
#include <future>
#include <system_error>
#include <utility>

// Runs the work on a thread of its own and returns its future. When the system refuses the
// thread (threads or memory ran short), the work runs instead when its result is first asked
// for, on the asking thread: slower, but the program goes on.
template <class Work>
auto RunAlongside(Work work)
{
    try
    {
        return std::async(std::launch::async, work);
    }
    catch (const std::system_error&)
    {
        return std::async(std::launch::deferred, std::move(work));
    }
}
