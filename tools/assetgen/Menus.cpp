// Menu pictures: the main menu's title and buttons, confirmations, how-to-play pages, credits,
// the pause menu and the win and lose pop-ups.
#include "CharacterParts.h"
#include "Families.h"
#include "Filters.h"
#include "IconArt.h"
#include "ItemArt.h"
#include "Paints.h"
#include "Shapes.h"
#include "UiKit.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen
{
namespace
{
using ui::Look;

// The two looks differ only by the "_Hover" suffix on the key. Both share the same size and label.
void AddButtonPair(Kit& kit, const char* group, const char* sub, const std::string& key, int w, int h,
                   const std::string& label)
{
    kit.out.AddImage(group, sub, key, ui::Button(kit.display, w, h, label, Look::Normal));
    kit.out.AddImage(group, sub, key + "_Hover", ui::Button(kit.display, w, h, label, Look::Hover));
}

// Checks the body before it draws anything. A line wider than 700 px at size 34, or more than two
// lines, throws runtime_error naming the title and the line, so bad text stops generation. The
// panel is 760 wide, so 700 leaves 30 px each side.
Image Confirmation(Lettering& font, const std::string& title, const std::vector<std::string>& body)
{
    // The words stay clear of the panel's rim, and of the Yes and No buttons laid over its foot.
    for (const std::string& line : body)
        if (font.Measure(line, 34) > 700.0f)
            throw std::runtime_error("confirmation \"" + title + "\": \"" + line + "\" runs past the panel's rim");
    if (body.size() > 2)
        throw std::runtime_error("confirmation \"" + title + "\": more than two lines reach the buttons");
    Image img = ui::Panel(760, 340);
    // The title is centred at x 377, 3 px left of the panel's middle. Page, the credits and
    // EndPopup use the same −3 offset.
    ui::PutText(img, font, title, 64, {377, 90}, ui::Text(), ui::Ink(), 3.0f, 3.0f);
    Draw(img, Box({377, 132}, {250, 1.5f}), ui::Amber());
    ui::PutLines(img, font, body, 34, {377, 156}, Hex(0xD8C8B8), Align::Centre);
    return img;
}

// Key cap picture used inside pages.
void KeyCap(Image& img, Lettering& font, const std::string& key, Vec2 c, float h)
{
    float w = std::max(h, font.Measure(key, static_cast<int>(h * 0.55f)) + h * 0.5f);
    Draw(img, Box(c + Vec2{1, 3}, {w * 0.5f, h * 0.5f}, 0, h * 0.18f), Hex(0x000000, 0.5f), 3.0f);
    DrawOutlined(img, Box(c, {w * 0.5f, h * 0.5f}, 0, h * 0.18f),
                 Linear(c - Vec2{0, h * 0.5f}, c + Vec2{0, h * 0.5f}, Hex(0xF0E6D6), Hex(0xA89C8E)), ui::Ink(), 2.0f);
    ui::PutText(img, font, key, static_cast<int>(h * 0.55f), c, ui::Ink());
}

// A row shows its key cap if key is not empty, otherwise its icon if one is set, otherwise just
// its text.
struct Row
{
    std::string key;   // key cap text, or "" for an icon
    // Called with a fresh 96×96 layer, centre (48, 48), size 64 and the text colour.
    ui::IconFn icon;
    // Each '\n' starts a new line, and a row with more than one line is set at the smaller size.
    std::string text;
};

// The page keeps a strip at each side for its previous and next arrows, clear of the rows.
constexpr int PageCount = 5;

// Lays rows out on a 1200×640 panel. Each row's key or icon is centred at x 210 and its text
// starts at x 300. The first row is at y 170 and each next one 84 below, so a fifth row lands at
// 506. Text running past x 1076 (W − 124) throws.
Image Page(Lettering& font, const std::string& title, int number, const std::vector<Row>& rows)
{
    const int W = 1200, H = 640;
    const float iconX = 210, textX = 300, textEnd = W - 124;
    Image img = ui::Panel(W, H);
    ui::PutText(img, font, title, 70, {W * 0.5f - 3, 70}, ui::Text(), ui::Ink(), 3.0f, 3.0f);
    Draw(img, Box({W * 0.5f - 3, 112}, {360, 1.5f}), ui::Amber());
    float y = 170;
    for (const Row& r : rows)
    {
        if (!r.key.empty())
            KeyCap(img, font, r.key, {iconX, y}, 54);
        else if (r.icon)
        {
            Image layer(96, 96);
            r.icon(layer, {48, 48}, 64, ui::Text());
            img.Composite(WithOutline(layer, 2.0f, ui::Ink()), static_cast<int>(iconX) - 48, static_cast<int>(y) - 48);
        }
        // A row may run to two lines, set smaller so both keep to the row's height.
        std::vector<std::string> lines;
        // Using <= lets empty text give one empty line, and text ending in '\n' gives a trailing
        // empty line. For example, "A\n" splits into "A" and "".
        for (size_t start = 0; start <= r.text.size();)
        {
            size_t end = r.text.find('\n', start);
            if (end == std::string::npos)
                end = r.text.size();
            lines.push_back(r.text.substr(start, end - start));
            start = end + 1;
        }
        // Two or more lines are set at 32 from 38 px above the row's centre; a single line is set
        // at 38 from 24 px above it.
        const int size = lines.size() > 1 ? 32 : 38;
        for (const std::string& line : lines)
            if (textX + font.Measure(line, size) > textEnd)
                throw std::runtime_error("page \"" + title + "\": \"" + line + "\" runs into the next arrow's strip");
        ui::PutLines(img, font, lines, size, {textX, lines.size() > 1 ? y - 38 : y - 24}, Hex(0xE8DCC8), Align::Left);
        y += 84;
    }
    ui::PutText(img, font, std::to_string(number) + " / " + std::to_string(PageCount), 30, {W * 0.5f - 3, H - 48.0f}, ui::TextDim());
    return img;
}

// Adapts an item painter to IconFn. It scales the size by 1.1 (64 becomes 70.4), passes 0 as the
// painter's last argument and ignores the colour.
ui::IconFn Item(void (*draw)(Image&, Vec2, float, float))
{
    return [draw](Image& l, Vec2 c, float s, Color) { draw(l, c, s * 1.1f, 0.0f); };
}

// The roll passes up the screen and stops with its last block, alone, in the screen's middle:
// the image ends half a screen below that block, and a screen's height of nothing parts it
// from the block before, so no line is left cut by the screen's edge when the roll stops.
Image Credits(Lettering& font)
{
    const int W = 900;
    struct Block
    {
        std::string heading;
        std::vector<std::string> lines;
    };
    const std::vector<Block> blocks{
        {"DUSKVANE", {"A SQUAD AGAINST THE DARK"}},
        {"DESIGN AND CODE", {"THE DUSKVANE TEAM"}},
        {"ENGINE", {"A SMALL ENTITY-COMPONENT ENGINE OF ITS OWN ON OPENGL"}},
        {"LIBRARIES", {"GLFW, GLEW, FREETYPE, RAPIDJSON", "STB, SDL2, LIBSNDFILE, DEAR IMGUI"}},
        {"ART AND SOUND", {"DRAWN AND SYNTHESISED IN CODE BY THE TEAM"}},
        {"LETTERING", {"BEBAS NEUE BY DHARMA TYPE, SIL OPEN FONT LICENSE 1.1", "DEJAVU FONTS, BITSTREAM VERA FONTS LICENSE"}},
        {"THANK YOU FOR PLAYING", {"HOLD THE LINE UNTIL DARK"}},
    };
    const float ScreenHeight = 1080.0f;
    // The title block sets its heading at 140 instead of 64, so the gap before its lines grows to
    // match.
    const auto headingAdvance = [](const Block& b) { return b.heading == "DUSKVANE" ? 150.0f : 90.0f; };
    // Where each block starts, and the last block's middle (its heading's top to its last line's foot).
    std::vector<float> tops;
    // Worked through, the tops are 80, 392, 644, 896, 1200, 1452 and 1756. The last block gets 540
    // extra and starts at 2296. Its middle is 2296 + (90 + 52)/2 = 2367, so the image is 2367 +
    // 540 = 2907 tall.
    float y = 80;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        // Only the last block gets the extra half screen before it.
        if (i + 1 == blocks.size())
            y += ScreenHeight * 0.5f;
        tops.push_back(y);
        y += headingAdvance(blocks[i]) + 52.0f * blocks[i].lines.size() + 110;
    }
    const Block& last = blocks.back();
    const float lastMiddle = tops.back() + (headingAdvance(last) + 52.0f * last.lines.size()) * 0.5f;
    Image img(W, static_cast<int>(lastMiddle + ScreenHeight * 0.5f));
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const Block& b = blocks[i];
        ui::PutText(img, font, b.heading, b.heading == "DUSKVANE" ? 140 : 64, {W * 0.5f, tops[i] + 40}, ui::AmberHot(),
                    ui::Ink(), 3.0f, 3.0f);
        // Against the 900 px roll, a body line may be at most 860 px wide at size 40; a wider one
        // throws.
        for (const std::string& line : b.lines)
            if (font.Measure(line, 40) > W - 40.0f)
                throw std::runtime_error("credits: \"" + line + "\" runs past the roll's edges");
        ui::PutLines(img, font, b.lines, 40, {W * 0.5f, tops[i] + headingAdvance(b)}, ui::Text(), Align::Centre);
    }
    return img;
}

// The panel's rim is amber for a win and the danger colour for a loss. The 200 px emblem is
// outlined and placed at x 347, y 50, so its centre is 3 px left of the middle, like the text.
Image EndPopup(Lettering& font, bool win)
{
    // The lower band, below the words, holds the Continue and Play Again buttons.
    const int W = 900, H = 600;
    Image img = ui::Panel(W, H, 22, win ? ui::AmberHot() : ui::Danger());
    Image emblem(200, 200);
    if (win)
        icon::Flag(emblem, {100, 100}, 150, ui::AmberHot());
    else
        icon::Skull(emblem, {100, 100}, 150, Hex(0xE8D8C8));
    img.Composite(WithOutline(emblem, 3.0f, ui::Ink()), W / 2 - 103, 50);
    ui::PutText(img, font, win ? "AREA SECURED" : "SQUAD LOST", 110, {W * 0.5f - 3, 300},
                win ? ui::Text() : Hex(0xF0C8B8), ui::Ink(), 4.0f, 4.0f);
    ui::PutText(img, font, win ? "THE DEAD FALL BACK, FOR NOW" : "THE DARK TAKES ANOTHER TOWN", 40,
                {W * 0.5f - 3, 380}, win ? ui::AmberHot() : ui::Danger(), ui::Ink(), 2.0f, 2.0f);
    return img;
}
}

// Main menu pictures, confirmations and their buttons go into First_Load; the pause menu, its
// confirmations and the end pop-ups go into Third_Load. Each Confirmation checks its own text, so
// the first one that breaks the limits stops the run.
void MakeMenus(Kit& kit)
{
    Lettering& f = kit.display;
    const char* G1 = "First_Load";
    kit.out.AddImage(G1, "MainMenu", "MainMenu_Title", ui::TextPicture(f, "DUSKVANE", 200, ui::Text(), ui::Ink(), 6.0f));
    const std::pair<const char*, const char*> mainButtons[] = {{"MM_Continue", "CONTINUE"}, {"MM_NewGame", "NEW GAME"},
                                                               {"MM_HowToPlay", "HOW TO PLAY"}, {"MM_Settings", "SETTINGS"},
                                                               {"MM_Credits", "CREDITS"}, {"MM_Quit", "QUIT"}};
    // Each main menu label gets a 440×92 normal and hover pair.
    for (const auto& [key, label] : mainButtons)
        AddButtonPair(kit, G1, "MainMenu", key, 440, 92, label);

    kit.out.AddImage(G1, "Confirm", "Confirm_Quit", Confirmation(f, "QUIT THE GAME?", {"YOUR PROGRESS IS SAVED."}));
    // Shown instead while the settings cannot be saved: the quit tries once more, and says what
    // it loses when that fails too.
    kit.out.AddImage(G1, "Confirm", "Confirm_Quit_Unsaved",
                     Confirmation(f, "QUIT THE GAME?", {"THE LAST SAVE FAILED:", "PROGRESS SINCE THEN MAY BE LOST."}));
    kit.out.AddImage(G1, "Confirm", "Confirm_Menu",
                     Confirmation(f, "BACK TO THE MAIN MENU?", {"THIS LEVEL'S PROGRESS WILL BE LOST."}));
    kit.out.AddImage(G1, "Confirm", "Confirm_Restart", Confirmation(f, "RESTART THIS LEVEL?", {"THE SQUAD STARTS OVER."}));
    kit.out.AddImage(G1, "Confirm", "Confirm_NewGame",
                     Confirmation(f, "START A NEW GAME?", {"LEVELS, CUTSCENES AND TUTORIALS", "START OVER."}));
    AddButtonPair(kit, G1, "Confirm", "Btn_Yes", 220, 80, "YES");
    AddButtonPair(kit, G1, "Confirm", "Btn_No", 220, 80, "NO");
    AddButtonPair(kit, G1, "Confirm", "Btn_Back", 240, 80, "BACK");

    const char* G3 = "Third_Load";
    // A single uniform 70% dark tint.
    Image overlay(64, 64, Hex(0x0A0612, 0.7f));
    kit.out.AddImage(G3, "PauseMenu", "Pause_Overlay", overlay);
    // As tall as the title and the six buttons below it, with a rim's room under the last.
    Image menu = ui::Panel(560, 704);
    ui::PutText(menu, f, "PAUSED", 96, {277, 86}, ui::Text(), ui::Ink(), 4.0f, 4.0f);
    Draw(menu, Box({277, 140}, {170, 1.5f}), ui::Amber());
    kit.out.AddImage(G3, "PauseMenu", "Pause_Menu", menu);
    // Quitting from a level keeps what the saved progress holds, not the level being played.
    kit.out.AddImage(G3, "PauseMenu", "Confirm_QuitLevel",
                     Confirmation(f, "QUIT THE GAME?", {"THE LEVELS YOU HAVE REACHED ARE KEPT;", "THIS LEVEL STARTS AGAIN FROM ITS BEGINNING."}));
    // And instead while the settings cannot be saved.
    kit.out.AddImage(G3, "PauseMenu", "Confirm_QuitLevel_Unsaved",
                     Confirmation(f, "QUIT THE GAME?",
                                  {"THE LAST SAVE FAILED: PROGRESS SINCE THEN", "MAY BE LOST; THIS LEVEL STARTS AGAIN."}));
    // Six 380×80 button pairs, laid over the Pause_Menu panel.
    const std::pair<const char*, const char*> pauseButtons[] = {{"Btn_Resume", "RESUME"},     {"Btn_Restart", "RESTART"},
                                                                {"Btn_HowToPlay", "HOW TO PLAY"}, {"Btn_Settings", "SETTINGS"},
                                                                {"Btn_MainMenu", "MAIN MENU"}, {"Btn_Quit", "QUIT"}};
    for (const auto& [key, label] : pauseButtons)
        AddButtonPair(kit, G3, "PauseMenu", key, 380, 80, label);

    kit.out.AddImage(G3, "Popups", "Popup_Win", EndPopup(f, true));
    kit.out.AddImage(G3, "Popups", "Popup_Lose", EndPopup(f, false));
    AddButtonPair(kit, G3, "Popups", "Btn_Continue", 320, 84, "CONTINUE");
    AddButtonPair(kit, G3, "Popups", "Btn_PlayAgain", 320, 84, "PLAY AGAIN");
}

// Builds pages 1 to 5 in PageCount order. The Mouse icon is wrapped in a lambda to fix its button
// (1 left, 2 right, 3 wheel). Item art is wrapped by Item, and key rows pass nullptr as their
// icon.
void MakePages(Kit& kit)
{
    Lettering& f = kit.display;
    const char* G1 = "First_Load";
    const char* HTP = "HowToPlay";
    kit.out.AddImage(G1, HTP, "HTP_Page1",
                     Page(f, "COMMAND YOUR SQUAD", 1,
                          {{"", [](Image& l, Vec2 c, float s, Color k) { icon::Mouse(l, c, s, k, 1); }, "DRAG THE LEFT BUTTON TO SELECT SOLDIERS"},
                           {"1-4", nullptr, "SELECT ONE SOLDIER,  5 SELECTS ALL"},
                           {"", [](Image& l, Vec2 c, float s, Color k) { icon::Mouse(l, c, s, k, 2); }, "RIGHT CLICK TO MOVE, RIGHT DRAG TO FACE"},
                           {"S", nullptr, "STOP WHERE YOU STAND"}}));
    kit.out.AddImage(G1, HTP, "HTP_Page2",
                     Page(f, "FIGHT", 2,
                          {{"", icon::ZombieHead, "SOLDIERS STOP TO FIRE AT ZOMBIES THEY SEE AND DROP\nTHE REST OF THEIR MOVE: ORDER THEM ON AGAIN"},
                           {"R", nullptr, "RELOAD BEFORE THE CLIP RUNS DRY"},
                           {"E", nullptr, "USE A HEALTH PACK"},
                           {"", Item(DrawAmmoBox), "WALK OVER SUPPLIES TO PICK THEM UP"},
                           {"ESC", nullptr, "PAUSE"}}));
    kit.out.AddImage(G1, HTP, "HTP_Page3",
                     Page(f, "THROW AND BREACH", 3,
                          {{"Q", nullptr, "AIM A GRENADE"},
                           {"W", nullptr, "AIM A MOLOTOV"},
                           {"", [](Image& l, Vec2 c, float s, Color k) { icon::Mouse(l, c, s, k, 1); }, "LEFT CLICK THROWS, RIGHT CLICK CANCELS"},
                           {"F", nullptr, "BREACH A DOOR YOU STAND BY"},
                           {"", Item(DrawGrenade), "THROWS BOUNCE OFF WALLS AND DOORS"}}));
    kit.out.AddImage(G1, HTP, "HTP_Page4",
                     Page(f, "KNOW THE DEAD", 4,
                          {{"", icon::ZombieHead, "WALKERS: SLOW, MANY, ALWAYS HUNGRY"},
                           {"", icon::Exclamation, "CHARGERS RUN YOU DOWN - SHOOT THEM BEFORE THEY CLOSE"},
                           {"", icon::Skull, "SPITTERS LOB ACID FROM FARTHER THAN A SOLDIER SEES AROUND\nITSELF: RIGHT DRAG TO TURN THE SQUAD TO FACE THEM"},
                           {"", icon::Cross, "MOVE OUT OF THE ACID'S PUDDLES"},
                           {"", icon::Flag, "KILL EVERY ZOMBIE TO WIN THE LEVEL"}}));
    kit.out.AddImage(G1, HTP, "HTP_Page5",
                     Page(f, "THE VIEW", 5,
                          {{"", [](Image& l, Vec2 c, float s, Color k) { icon::Mouse(l, c, s, k, 3); }, "TURN THE WHEEL TO ZOOM IN AND OUT"},
                           {"", [](Image& l, Vec2 c, float s, Color k) { icon::Mouse(l, c, s, k, 3); }, "HOLD THE MIDDLE BUTTON AND DRAG TO MOVE THE VIEW"},
                           {"", icon::Screen, "TAKE THE MOUSE TO AN EDGE OF THE SCREEN TO PAN"},
                           {"T", nullptr, "CENTRE THE CAMERA ON THE SELECTION"},
                           {"F11", nullptr, "SWITCH BETWEEN FULL SCREEN AND A WINDOW"}}));
    kit.out.AddImage(G1, HTP, "HTP_Next", ui::IconButton(f, 96, icon::ArrowRight, Look::Normal));
    kit.out.AddImage(G1, HTP, "HTP_Next_Hover", ui::IconButton(f, 96, icon::ArrowRight, Look::Hover));
    kit.out.AddImage(G1, HTP, "HTP_Prev", ui::IconButton(f, 96, icon::ArrowLeft, Look::Normal));
    kit.out.AddImage(G1, HTP, "HTP_Prev_Hover", ui::IconButton(f, 96, icon::ArrowLeft, Look::Hover));

    kit.out.AddImage(G1, "Credits", "Credits_Title", ui::TextPicture(f, "CREDITS", 130, ui::Text(), ui::Ink(), 5.0f));
    kit.out.AddImage(G1, "Credits", "Credits_Roll", Credits(f));

}
}
