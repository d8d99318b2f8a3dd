#include "engine/core/LoadingPlace.h"

#include <exception>
#include <vector>

namespace
{
struct Places
{
    std::vector<std::string> open;
    std::string stopped;
};

// The decoders load on threads of their own; each thread names its own places.
Places& Current()
{
    thread_local Places places;
    return places;
}
}

LoadingPlace::LoadingPlace(std::string what) : exceptionsAtStart(std::uncaught_exceptions())
{
    Places& places = Current();
    if (places.open.empty())
        places.stopped.clear();
    places.open.push_back(std::move(what));
}

LoadingPlace::~LoadingPlace()
{
    Places& places = Current();
    const bool leftByAnException = std::uncaught_exceptions() > exceptionsAtStart;
    // The innermost place an exception leaves is where it stopped; the outer ones it leaves next
    // keep that.
    if (leftByAnException && places.stopped.empty())
    {
        try
        {
            for (const std::string& place : places.open)
                places.stopped += (places.stopped.empty() ? "" : ", ") + place;
        }
        catch (...)
        {
            // Out of memory even for this: the innermost place, which needs none.
            places.stopped.clear();
            places.stopped.swap(places.open.back());
        }
    }
    places.open.pop_back();
    // A loading that ended well, whatever was caught inside it, leaves nothing to name.
    if (places.open.empty() && !leftByAnException)
        places.stopped.clear();
}

std::string LoadingPlace::WhereLoadingNow()
{
    std::string where;
    for (const std::string& place : Current().open)
        where += (where.empty() ? "" : ", ") + place;
    return where;
}

std::string LoadingPlace::WhereLoadingStopped()
{
    return Current().stopped;
}
