#include "support/game/FrontEndGame.h"
#include "support/game/LevelGame.h"
#include "support/game/LevelPlayer.h"

#include "engine/components/Renderer.h"
#include "engine/core/Coordinator.h"
#include "engine/core/IGameServices.h"
#include "engine/core/Identifier.h"
#include "engine/core/sIdentifierSystem.h"
#include "game/flow/bGameLogic.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// What covers the whole window, not only the 16:9 band a reference picture fills: the level's
// darkness and the pause dimmer stretch over a wide or a tall window without a seam at the old
// band's edges (the HUD hidden), and the game's cursor is drawn over the bars of a menu's 16:9
// picture.

namespace
{
constexpr int EscapeKey = 27;

struct WindowSize
{
    int width;
    int height;
};

// The framebuffer's pixels in a box (y up), as rows of RGBA.
std::vector<std::uint8_t> ReadBox(int x, int y, int width, int height)
{
    glFinish();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

double MeanGrey(int x, int y, int width, int height)
{
    const std::vector<std::uint8_t> pixels = ReadBox(x, y, width, height);
    double sum = 0.0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3.0;
    return sum / static_cast<double>(pixels.size() / 4);
}

// Hides every screen element but those named: the HUD leaves the drawing from the next frame.
void HideScreenElementsBut(TestGame& game, const std::set<std::string>& kept)
{
    Coordinator& coordinator = *game.coordinator;
    for (Entity entity : coordinator.GetSystem<sIdentifierSystem>()->entities)
    {
        std::shared_ptr<IBehaviour> behaviour;
        const Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
        if (identifier == nullptr || !coordinator.GetBehaviour(entity, behaviour) || !behaviour->BindToCamera ||
            coordinator.Game().ScreenElementOf(*behaviour) == ScreenElementKind::None ||
            kept.count(identifier->name) != 0)
            continue;
        behaviour->active = false;
    }
    game.RunFrames(2);
}

// The mean greys of 100 by 300 strips just outside and just inside each edge of the 16:9 band a
// reference picture would fill, in that order.
std::vector<std::pair<double, double>> StripsAcrossTheBandEdges(const WindowSize& size)
{
    std::vector<std::pair<double, double>> strips;
    if (size.width * 9 > size.height * 16)
    {
        const int band = size.height * 16 / 9;
        const int left = (size.width - band) / 2;
        const int y = size.height / 2 - 150;
        strips.push_back({MeanGrey(left - 100, y, 100, 300), MeanGrey(left, y, 100, 300)});
        strips.push_back({MeanGrey(left + band, y, 100, 300), MeanGrey(left + band - 100, y, 100, 300)});
    }
    else
    {
        const int band = size.width * 9 / 16;
        const int bottom = (size.height - band) / 2;
        const int x = size.width / 2 - 150;
        strips.push_back({MeanGrey(x, bottom - 100, 300, 100), MeanGrey(x, bottom, 300, 100)});
        strips.push_back({MeanGrey(x, bottom + band, 300, 100), MeanGrey(x, bottom + band - 100, 300, 100)});
    }
    return strips;
}

// The mean greys of the strips on both sides of each old band edge differ by less than one grey
// level with the overlay drawn over the level's ground made plain (every world picture hidden, so
// what is measured is the overlay alone).
void ExpectNoSeam(TestGame& game, const WindowSize& size, const std::string& overlay)
{
    game.RunFrames(1);
    const std::vector<std::pair<double, double>> strips = StripsAcrossTheBandEdges(size);
    for (std::size_t edge = 0; edge < strips.size(); ++edge)
        EXPECT_LT(std::abs(strips[edge].first - strips[edge].second), 1.0)
            << overlay << " at edge " << edge << ": mean grey " << strips[edge].first << " outside the old band, "
            << strips[edge].second << " inside";
}

// Every picture of the world is drawn fully clear.
void HideTheWorld(TestGame& game)
{
    Coordinator& coordinator = *game.coordinator;
    for (Entity entity : coordinator.GetSystem<sIdentifierSystem>()->entities)
    {
        std::shared_ptr<IBehaviour> behaviour;
        Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
        const bool screenElement = coordinator.GetBehaviour(entity, behaviour) && behaviour->BindToCamera &&
                                   coordinator.Game().ScreenElementOf(*behaviour) != ScreenElementKind::None;
        if (renderer != nullptr && !screenElement)
            renderer->opacity = 0.0f;
    }
}

class WholeWindow : public testing::TestWithParam<WindowSize>
{
};
}

TEST_P(WholeWindow, TheDarknessAndThePauseDimmerShowNoSeamAtTheOldBandsEdges)
{
    const WindowSize size = GetParam();
    const auto game = StartOnLevelSelect(ProgressUpTo(2, true));
    game->UseFramebuffer(size.width, size.height);
    game->RunFrames(2);
    ASSERT_TRUE(EnterLevel(*game, Levels[2]));
    LevelPlayer player(*game);
    ASSERT_TRUE(player.WaitUntilPlaying());
    game->RunFrames(30);
    // Paused, the world stands still between the pictures compared.
    game->Tap(EscapeKey);
    ASSERT_EQ(player.State(), GameState::Paused);
    HideScreenElementsBut(*game, {"Vignette", "Pause_Overlay"});
    HideTheWorld(*game);
    Renderer* dimmer = game->Component<Renderer>("Pause_Overlay");
    ASSERT_NE(dimmer, nullptr);
    const float dimming = dimmer->opacity;
    dimmer->opacity = 0.0f;
    ExpectNoSeam(*game, size, "Vignette");
    dimmer->opacity = dimming;
    ExpectNoSeam(*game, size, "Pause_Overlay");
}

INSTANTIATE_TEST_SUITE_P(WideAndTall, WholeWindow, testing::Values(WindowSize{3440, 1440}, WindowSize{1280, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(WholeWindow, TheCursorIsDrawnOverTheBarsOfAMenusPicture)
{
    const auto game = StartFrontEnd("Resources/mainMenu.json");
    game->UseFramebuffer(3440, 1440);
    game->RunFrames(2);
    WaitForOpenDoors(*game);
    // The pointer over the left bar, then over the middle of the picture.
    const auto barChanged = [&](long x) {
        game->MoveCursor(x, 720);
        game->RunFrames(2);
        const std::vector<std::uint8_t> bar = ReadBox(170, 670, 100, 100);
        int differing = 0;
        for (std::size_t i = 0; i < bar.size(); i += 4)
            differing += bar[i] != bar[0] || bar[i + 1] != bar[1] || bar[i + 2] != bar[2] ? 1 : 0;
        return differing;
    };
    EXPECT_EQ(barChanged(1720), 0) << "the bar is one colour with the pointer away";
    EXPECT_GT(barChanged(220), 100) << "the cursor shows over the bar";
}
