#pragma once
#include "engine/os/messagebox/MessageBoxLettering.h"

#include <SDL2/SDL.h>
#include <string>
#include <vector>

// One error box drawn by the box program: its caption as the window's title, the message's
// lines, and an OK button. It closes by the button, by Return or Escape, and by the window's
// close request, and nothing else keeps it open: it owns its whole event loop. A box with an
// owner window (the game's, by its X id) belongs to it: transient for it and modal, which a
// window manager keeps above it and gives the focus to in its place, and it puts itself back
// above that window whenever it finds the window raised over it.
class MessageBoxWindow
{
public:
    MessageBoxWindow(std::string caption, std::string message, MessageBoxLettering& lettering,
                     unsigned long ownerWindow = 0);
    ~MessageBoxWindow();
    MessageBoxWindow(const MessageBoxWindow&) = delete;
    MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

    // Shows the box and returns once it is closed; false when no window could be shown.
    bool Run();

    // The message as shown: its own lines, long ones wrapped at spaces to the given width, and
    // at most MostLines of them (the last then says that more was cut).
    static std::vector<std::string> LinesToShow(const std::string& message, int width, MessageBoxLettering& lettering);
    static constexpr int MostLines = 30;

    // Where a box of that size goes on the screen: the free place nearest the centre that
    // overlaps none of the other boxes; where the screen has none, down the diagonal from the
    // centre to the first corner no other box has.
    static SDL_Point PlaceBeside(const std::vector<SDL_Rect>& others, const SDL_Rect& screen, int width, int height);

private:
    bool Open();
    void PublishText();
    // Makes the hidden window transient for the owner window, and modal; no owner where that
    // window is gone.
    void BelongToOwner();
    // Raises the box where the owner window lies above it.
    void KeepAboveOwner();
    // Moves the hidden window off the places other boxes already take (the centre first).
    void PlaceApartFromOtherBoxes();
    void Draw();
    bool OnOkButton(int x, int y) const;
    // Whether the event closes the box.
    bool Closes(const SDL_Event& event);

    std::string caption;
    std::string message;
    MessageBoxLettering& lettering;
    unsigned long ownerWindow = 0;
    std::vector<std::string> lines;
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    bool pressedOnOk = false;
    bool focused = false;
};
