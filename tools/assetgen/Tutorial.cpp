// Tutorial panels, one per step (tutorial 1: steps 1 to 10, tutorial 2: steps 11 to 14), the
// sign on the spot the squad is sent to, and the skip button.
#include "Families.h"
#include "Filters.h"
#include "IconArt.h"
#include "Paints.h"
#include "Shapes.h"
#include "UiKit.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen
{
namespace
{
// Every image in this file is filed under this group and sub-folder; both are passed to each
// AddImage call in MakeTutorial.
const char* Group = "Third_Load";
const char* Sub = "Tutorial";

// One panel's content. `number` names the image and appears in the overflow error, while the
// number printed on the panel is worked out separately in MakeTutorial.
struct Step
{
    int number;
    std::string keys;   // key caps shown at the left, space-separated; "LMB"/"RMB" show the mouse
    std::vector<std::string> lines;
};

// Draws one key cap centred at c. Mouse names become a mouse icon (button 1 for LMB, 2 for RMB)
// drawn on an 80 by 80 layer, outlined, then pasted with its centre at c.
void Cap(Image& img, Lettering& font, const std::string& key, Vec2 c)
{
    if (key == "LMB" || key == "RMB")
    {
        Image layer(80, 80);
        icon::Mouse(layer, {40, 40}, 64, ui::Text(), key == "LMB" ? 1 : 2);
        img.Composite(WithOutline(layer, 2.0f, ui::Ink()), static_cast<int>(c.x) - 40, static_cast<int>(c.y) - 40);
        return;
    }
    // The cap widens with its label but is never narrower than 50: a label measuring 60 gives a
    // cap 86 wide.
    float w = std::max(50.0f, font.Measure(key, 30) + 26.0f);
    // A soft dark copy, offset 1 right and 3 down, drawn before the cap so it shows as a shadow
    // beneath it.
    Draw(img, Box(c + Vec2{1, 3}, {w * 0.5f, 25}, 0, 8), Hex(0x000000, 0.5f), 3.0f);
    DrawOutlined(img, Box(c, {w * 0.5f, 25}, 0, 8), Linear(c - Vec2{0, 25}, c + Vec2{0, 25}, Hex(0xF0E6D6), Hex(0xA89C8E)),
                 ui::Ink(), 2.0f);
    ui::PutText(img, font, key, 30, c, ui::Ink());
}

// A panel counts its steps from 1 as the player meets them, whichever tutorial it belongs to.
Image Panel(Lettering& font, const Step& s, int tutorial, int shownNumber)
{
    const int W = 860, H = 200;
    Image img = ui::Panel(W, H, 16);
    char tag[32];
    std::snprintf(tag, sizeof tag, "TUTORIAL %d  -  STEP %d", tutorial, shownNumber);
    ui::PutText(img, font, tag, 26, {W * 0.5f - 3, 34}, ui::AmberHot(), ui::Ink(), 1.5f);
    std::vector<std::string> keys;
    // Splits the keys on single spaces, so "Q W" gives {"Q", "W"}. An empty string gives no caps
    // at all.
    size_t start = 0;
    while (start < s.keys.size())
    {
        size_t end = s.keys.find(' ', start);
        if (end == std::string::npos)
            end = s.keys.size();
        keys.push_back(s.keys.substr(start, end - start));
        start = end + 1;
    }
    // Caps are centred 70 apart, starting at x = 70, on the panel's middle row.
    float x = 70;
    for (const std::string& k : keys)
    {
        Cap(img, font, k, {x, 112});
        x += 70;
    }
    // The text starts just past the last cap: two keys give 50 + 140 = 190, no keys give 50.
    float textX = keys.empty() ? 50.0f : 50.0f + 70.0f * keys.size();
    // Three lines take a smaller size so the last one stays above the panel's rim.
    const int size = s.lines.size() > 2 ? 32 : 40;
    // The top row moves up as lines are added, so one, two or three lines sit roughly centred.
    float top = s.lines.size() == 1 ? 90.0f : (s.lines.size() == 2 ? 66.0f : 60.0f);
    // Every line is measured before anything is drawn. A line too wide throws and stops
    // MakeTutorial, so no clipped panel is written.
    for (const std::string& line : s.lines)
        if (textX + font.Measure(line, size) > W - 30.0f)
            throw std::runtime_error("tutorial step " + std::to_string(s.number) + ": \"" + line +
                                     "\" runs past the panel's right rim");
    ui::PutLines(img, font, s.lines, size, {textX, top}, ui::Text(), Align::Left);
    return img;
}

// The sign on the spot the squad is sent to: a ring with its words, readable in a dark room.
Image GoHereSign(Lettering& font)
{
    // The ring is drawn in three passes: a wide blurred glow, a dark edge slightly wider than the
    // ring, then the bright ring over it.
    Image img(256, 256);
    const Vec2 c{128, 128};
    Draw(img, Ring(c, 108, 22), Hex(0xFFD060, 0.22f), 12.0f);
    Draw(img, Expanded(Ring(c, 108, 6), 1.5f), Hex(0x120E18, 0.5f));
    Draw(img, Ring(c, 108, 6), Hex(0xFFE090));
    ui::PutText(img, font, "SQUAD", 50, {128, 104}, ui::AmberHot(), ui::Ink(), 2.5f);
    ui::PutText(img, font, "HERE", 50, {128, 156}, ui::AmberHot(), ui::Ink(), 2.5f);
    return img;
}
}

void MakeTutorial(Kit& kit)
{
    Lettering& f = kit.display;
    const std::vector<Step> first{
        {1, "LMB", {"HOLD THE LEFT BUTTON AND DRAG A BOX", "OVER YOUR SOLDIERS TO SELECT THEM"}},
        {2, "1 2 3 4", {"PRESS A NUMBER TO PICK ONE SOLDIER,", "OR 5 FOR THE WHOLE SQUAD"}},
        {3, "RMB", {"RIGHT CLICK INSIDE THE MARKED CIRCLE TO MOVE THERE.", "A SOLDIER WHO OPENS FIRE STOPS AND DROPS",
                    "THE REST OF ITS MOVE: ORDER IT ON AGAIN"}},
        {4, "", {"WINDOWS LET YOU SEE OUT - AND LET THEM SEE IN.", "KEEP AN EYE ON THE GLASS"}},
        {5, "RMB", {"HOLD THE RIGHT BUTTON AND DRAG", "TO TURN THE SQUAD TO FACE A WAY"}},
        {6, "", {"WALK A SOLDIER UP TO THE FRONT DOOR", "UNTIL ITS BREACH BUTTON SHOWS"}},
        {7, "F", {"PRESS F, OR CLICK THE DOOR'S BUTTON,", "TO KICK THE DOOR IN"}},
        {8, "", {"SUPPLIES ARE MARKED: WALK OVER THEM TO TAKE THEM.", "THEN CLEAR THE HOUSE ROOM BY ROOM:",
                 "ZOMBIES WAIT INSIDE"}},
        {9, "E", {"A SOLDIER IS HURT: SELECT IT AND PRESS E TO HEAL.", "THEN TAKE THE SQUAD THROUGH THE KITCHEN",
                  "TO THE MARKED DOORWAY OF THE HALL"}},
        {10, "R", {"PRESS R TO RELOAD", "BEFORE THE CLIP RUNS DRY"}},
    };
    // Numbering continues from the first tutorial, but the shown number restarts: step 11 is shown
    // as STEP 1.
    const std::vector<Step> second{
        {11, "", {"A CROWD AHEAD: GRENADES AND MOLOTOVS CLEAR IT OUT.", "SPITTERS REACH FARTHER THAN A SOLDIER SEES AROUND IT:",
                  "RIGHT DRAG TO TURN THE SQUAD TO FACE THEM"}},
        {12, "Q W", {"PRESS Q TO AIM A GRENADE,", "OR W TO AIM A MOLOTOV"}},
        {13, "", {"MOVE THE MOUSE TO AIM.", "THROWS BOUNCE OFF WALLS AND DOORS"}},
        {14, "LMB RMB", {"LEFT CLICK TO THROW,", "RIGHT CLICK TO PUT IT AWAY"}},
    };
    char key[32];
    for (const Step& s : first)
    {
        // The number is padded to two digits, giving "Tut1_Step01" up to "Tut1_Step10"; the key
        // buffer is reused for each step.
        std::snprintf(key, sizeof key, "Tut1_Step%02d", s.number);
        // Each panel's shown number counts from the list's first entry, so both tutorials start at
        // step 1.
        kit.out.AddImage(Group, Sub, key, Panel(f, s, 1, s.number - first.front().number + 1));
    }
    for (const Step& s : second)
    {
        std::snprintf(key, sizeof key, "Tut2_Step%02d", s.number);
        kit.out.AddImage(Group, Sub, key, Panel(f, s, 2, s.number - second.front().number + 1));
    }
    kit.out.AddImage(Group, Sub, "Tutorial_GoHere", GoHereSign(f));
    // Both skip buttons share the same size and text and differ only in their look, so the hover
    // image lines up exactly over the normal one.
    kit.out.AddImage(Group, Sub, "Btn_SkipTutorial", ui::Button(f, 300, 76, "SKIP TUTORIAL", ui::Look::Normal));
    kit.out.AddImage(Group, Sub, "Btn_SkipTutorial_Hover", ui::Button(f, 300, 76, "SKIP TUTORIAL", ui::Look::Hover));
}
}
