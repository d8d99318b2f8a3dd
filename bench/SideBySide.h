/*
 * Times an engine operation and a peer operation in alternating rounds and reports the median
 * per-operation time of each side, together with the median ratio between them.
 */
#pragma once
// Timing the engine and a peer side by side, round by round (see PeerBench.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace peer
{
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Takes the vector by value so that sorting leaves the caller's copy untouched. An empty vector
// gives 0, and an even count averages the two middle values, so {1, 3, 4, 9} gives 3.5.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Times both sides round by round and reports the medians.
class SideBySide
{
public:
    explicit SideBySide(int operationsPerRound) : operations(operationsPerRound) {}

    template <class Engine, class Peer>
    void Round(Engine&& engine, Peer&& peer)
    {
        double engineTime = 0.0;
        double peerTime = 0.0;
        auto time = [](auto&& side) {
            const Clock::time_point start = Clock::now();
            side();
            return Seconds(start, Clock::now());
        };
        // Even rounds run the engine first and odd rounds the peer first, so that neither side
        // always runs second.
        if (rounds++ % 2 == 0)
        {
            engineTime = time(engine);
            peerTime = time(peer);
        }
        else
        {
            peerTime = time(peer);
            engineTime = time(engine);
        }
        // Each lambda runs a whole batch, so dividing by operations gives seconds per single
        // operation.
        engineTimes.push_back(engineTime / operations);
        peerTimes.push_back(peerTime / operations);
        // The ratio is taken within each round and its median reported, which is not the same as
        // the ratio of the two medians.
        ratios.push_back(engineTime / peerTime);
    }

    void Report(benchmark::State& state) const
    {
        state.counters["engine_us"] = Median(engineTimes) * 1.0e6;
        state.counters["peer_us"] = Median(peerTimes) * 1.0e6;
        state.counters["ratio"] = Median(ratios);
    }

private:
    int operations;
    int rounds = 0;
    std::vector<double> engineTimes;
    std::vector<double> peerTimes;
    std::vector<double> ratios;
};
}
