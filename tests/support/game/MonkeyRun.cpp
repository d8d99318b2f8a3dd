/*
 * Runs a seeded MonkeyPlayer on a front-end game started from a scene, with every resource stage
 * loaded, and checks the game after each action. The first failure ends the run and carries the
 * seed, frame, scene and last action. A close request ends the game through its shut-down, reads
 * back the settings it saved and starts a new game from them. Heap samples gather after each
 * action and are cleared on restart, so the closing growth check covers only the span since the
 * last restart.
 */
#include "support/game/MonkeyRun.h"
#include "support/SettingsValidity.h"
#include "support/WorldSanity.h"
#include "support/game/FrontEndGame.h"
#include "support/game/MonkeyPlayer.h"

#include "engine/core/Assert.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/assets/ResourceManager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <malloc.h>
#include <memory>
#include <vector>

namespace
{
// Growth of the heap in use that still counts as flat: the difference between two moments of
// the same scenes (pop-ups, markers and queues in use) stays well under this.
constexpr std::size_t FlatHeapBytes = 24u << 20;

std::size_t HeapInUse()
{
    // From glibc's mallinfo2: bytes handed out from the arena plus bytes held in mmapped blocks.
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

std::unique_ptr<TestGame> StartWithEveryStage(const std::string& settings)
{
    auto game = TestGame::WithSettings(settings);
    // Stages 2 and 3 are loaded up front, so their allocations are made before any heap sample is
    // taken.
    game->coordinator->ResourceManager.LoadStage2(*game->coordinator);
    game->coordinator->ResourceManager.LoadStage3(*game->coordinator);
    game->RasteriseSmall();
    return game;
}

int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    // Only a positive integer counts; an unset variable, "0", a negative or a non-numeric value
    // gives the fallback.
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}
}

int MonkeyFrames(int fallback)
{
    return FromEnvironment("DUSKVANE_MONKEY_FRAMES", fallback);
}

std::uint32_t MonkeySeed(std::uint32_t fallback)
{
    return static_cast<std::uint32_t>(FromEnvironment("DUSKVANE_MONKEY_SEED", static_cast<int>(fallback)));
}

testing::AssertionResult MonkeyRun::Play() const
{
    // An error flag already set before the run is not blamed on the monkey; only a newly raised
    // one fails it.
    const bool errorBefore = ErrorFlag();
    auto game = StartWithEveryStage(FrontEndSettings(scene, {{"Allow Cheats", cheats ? "true" : "false"}}));
    MonkeyPlayer monkey(seed);
    std::vector<std::pair<int, std::size_t>> heap;
    int played = 0;
    int restarts = 0;
    std::uint16_t mostEntities = 0;
    // Captures by reference, so a failure reports the frame, scene and action of its own moment,
    // even after a restart has replaced the game.
    const auto where = [&] {
        return " (seed " + std::to_string(seed) + ", frame " + std::to_string(played) + ", scene " +
               game->coordinator->CurrentScene + ", after " + monkey.LastAction() + ")";
    };
    while (played < frames)
    {
        try
        {
            // played grows by the count the action reports, so the loop can pass frames by up to
            // one action's worth.
            played += monkey.Act(*game);
        }
        catch (const std::exception& error)
        {
            return testing::AssertionFailure() << "assert \"" << error.what() << "\"" << where();
        }
        if ((ErrorFlag() && !errorBefore) || !game->platform.messageBoxes.empty())
            return testing::AssertionFailure() << "an assert was reported" << where();
        if (const testing::AssertionResult sane = WorldIsSane(*game->coordinator); !sane)
            return testing::AssertionFailure() << sane.message() << where();
        const std::uint16_t living = game->coordinator->EntityManager.LivingCount();
        mostEntities = std::max(mostEntities, living);
        // Reaching the engine's entity limit fails the run.
        if (living >= MAX_ENTITIES)
            return testing::AssertionFailure() << living << " entities live" << where();
        if (const testing::AssertionResult valid = SettingsFileIsValid(game->SettingsText()); !valid)
            return testing::AssertionFailure() << valid.message() << where();
        if (WindowState::closeRequested)
        {
            // The player quit: the game ends as the entry ends it and starts again on its file.
            if (!game->ShutDown())
                return testing::AssertionFailure() << "the shut-down failed" << where();
            // The settings are read after the shut-down, so the new game starts from what the
            // quitting game wrote.
            const std::string saved = game->SettingsText();
            if (const testing::AssertionResult valid = SettingsFileIsValid(saved); !valid)
                return testing::AssertionFailure() << valid.message() << where();
            game.reset();
            game = StartWithEveryStage(saved);
            ++restarts;
            // Samples from before the restart are dropped, because the fresh game's heap is not
            // comparable with them.
            heap.clear();
        }
        heap.emplace_back(played, HeapInUse());
        // Tracing prints one line per action, with the heap in kB.
        if (std::getenv("DUSKVANE_MONKEY_TRACE") != nullptr)
            std::printf("%6d %8zu kB %s | %s\n", played, heap.back().second >> 10, game->coordinator->CurrentScene.c_str(),
                        monkey.LastAction().c_str());
    }
    if (!game->ShutDown())
        return testing::AssertionFailure() << "the shut-down failed" << where();
    if (const testing::AssertionResult valid = SettingsFileIsValid(game->SettingsText()); !valid)
        return testing::AssertionFailure() << valid.message() << where();

    // Flat: the most the heap held in the run's last half over the most in its first half (since
    // the last restart; the first tenth is the scenes settling in).
    if (heap.size() >= 10)
    {
        // The check runs only with ten samples or more. With 200 samples, settled is 20 and middle
        // is 20 + 90 = 110, so early is the peak of samples 20 to 109 and late is the peak of
        // samples 110 to 199.
        const std::size_t settled = heap.size() / 10;
        const std::size_t middle = settled + (heap.size() - settled) / 2;
        std::size_t early = 0;
        std::size_t late = 0;
        for (std::size_t i = settled; i < heap.size(); ++i)
            (i < middle ? early : late) = std::max(i < middle ? early : late, heap[i].second);
        // Fails when the late peak exceeds the early peak by more than 24 MiB.
        if (late > early + FlatHeapBytes)
            return testing::AssertionFailure() << "the heap grew from " << (early >> 10) << " kB to " << (late >> 10)
                                               << " kB" << where();
    }
    std::printf("monkey from %s: %d frames, %d restarts, at most %u entities\n", scene.c_str(), played, restarts,
                static_cast<unsigned>(mostEntities));
    return testing::AssertionSuccess();
}
