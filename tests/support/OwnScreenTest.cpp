/*
 * Builds on OwnScreenTest's screen and connection with helpers that drive the game there, each
 * returning an AssertionResult that names the step that failed. PlusOpensABox expects what
 * InTheMainMenuOnAFullFolder sets up: the game restarted over a full folder, in its main menu,
 * with the area where its window shows filled in.
 */
#include "support/OwnScreenTest.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

void OwnScreenTest::SetUp()
{
    // A fatal assertion here keeps the test body from running.
    ASSERT_TRUE(screen.Ready()) << screen.Problem();
    ASSERT_NE(display, nullptr) << "no connection to the screen " << screen.Name();
}

testing::AssertionResult OwnScreenTest::GameWindowFocused(const GameOnScreen& game, VirtualScreen::WindowArea& area)
{
    Window window = 0;
    // The lambda keeps the found window, so the next wait can compare it with the focused one.
    if (!WaitFor([&] { return (window = WindowOf(display, game.Pid(), "Duskvane")) != 0; }, Patience))
        return testing::AssertionFailure() << "the game shows no window";
    if (!WaitFor([&] { return screen.FocusedWindow(area) && area.id == window; }, Patience))
        return testing::AssertionFailure() << "the game's window " << window << " never had the focus";
    return testing::AssertionSuccess();
}

testing::AssertionResult OwnScreenTest::InTheMainMenuOnAFullFolder(GameOnScreen& game,
                                                                   std::optional<FullFolder>& folder,
                                                                   VirtualScreen::WindowArea& area)
{
    // A game that ends stops the wait early, and End then reports it.
    if (!WaitFor([&] { return screen.SomeWindowFocused() || !game.Running(); }, Patience))
        return testing::AssertionFailure() << "no window had the focus:\n" << game.Output();
    // The game writes its settings as it ends, so the file is checked only after this.
    if (!game.End())
        return testing::AssertionFailure() << "the game did not end when asked:\n" << game.Output();
    const std::filesystem::path& file = game.SettingsFile();
    if (!std::filesystem::exists(file))
        return testing::AssertionFailure() << "the game wrote no settings at its end:\n" << game.Output();
    folder.emplace(file.parent_path(), file);
    if (!folder->Mounted())
        return testing::AssertionFailure() << "no full folder over " << file.parent_path() << ": "
                                           << std::strerror(errno);
    game.Start(screen);
    if (!IntoTheMainMenu(screen, game))
        return testing::AssertionFailure() << "the game never reached its main menu:\n" << game.Output();
    return GameWindowFocused(game, area);
}

testing::AssertionResult OwnScreenTest::PlusOpensABox(const GameOnScreen& game, const VirtualScreen::WindowArea& area,
                                                      ShownMessageBox& box)
{
    const testing::AssertionResult settingsPage = OntoTheSettingsPage(screen, WhereShown(area, SettingsX, SettingsY));
    if (!settingsPage)
        return settingsPage;
    ClickAt(screen, WhereShown(area, PlusX, PlusY));
    std::vector<ShownMessageBox> boxes;
    // MessageBoxesShown lists boxes in stacking order from the bottom, so front is the lowest when
    // several show.
    if (!WaitFor([&] { return !(boxes = MessageBoxesShown(display, game.Pid())).empty(); }, Patience))
        return testing::AssertionFailure() << "no box after a click on the plus:\n" << game.Output();
    box = boxes.front();
    return testing::AssertionSuccess();
}
