// Markers drawn in the world: selection and move markers, the facing arrow, the throw path and
// landing area, danger and hint icons, the bullet line, off-screen markers and soldier badges.
#include "CharacterParts.h"
#include "Families.h"
#include "Filters.h"
#include "IconArt.h"
#include "Paints.h"
#include "Shapes.h"
#include "UiKit.h"

#include <cmath>
#include <string>

namespace assetgen
{
namespace
{
// MakeMarkers files every image it adds under this load group and this section.
const char* Group = "Third_Load";
const char* Sub = "Markers";
// One colour per soldier badge, indexed by Badge. Its index must stay in 0..3, which the four-step
// loop in MakeMarkers keeps to.
const Color SoldierColours[4] = {Hex(0x3E74D6), Hex(0xCC4432), Hex(0xE2A72A), Hex(0x9356CC)};

// Spaces count short capsules evenly round a circle about the image centre. Each dash covers 55%
// of its slot and leaves the rest as a gap: with count 12 each slot is 30°, the dash spans 16.5°
// and the gap 13.5°. A count of zero draws nothing.
Image Dashes(int size, float radius, float thickness, int count, Color color)
{
    Image img(size, size);
    Vec2 c{size * 0.5f, size * 0.5f};
    for (int i = 0; i < count; ++i)
    {
        float a0 = TwoPi * i / count, a1 = a0 + TwoPi / count * 0.55f;
        // Both ends lie on the circle. The capsule's radius is half the thickness, so the stroke
        // is thickness wide.
        Vec2 p0 = c + Vec2{std::cos(a0), std::sin(a0)} * radius, p1 = c + Vec2{std::cos(a1), std::sin(a1)} * radius;
        Draw(img, Capsule(p0, p1, thickness * 0.5f), color);
    }
    return img;
}

// Builds the ring in layers: a wide faint glow, then a dark band 1.5 px wider than the bright ring
// so the ring reads as outlined, then four outlined triangles on the diagonals.
Image SelectionRing()
{
    Image img(128, 128);
    Vec2 c{64, 64};
    Draw(img, Ring(c, 50, 10), Hex(0xFFC468, 0.25f), 6.0f);
    Draw(img, Expanded(Ring(c, 50, 4), 1.5f), Hex(0x120E18, 0.6f));
    Draw(img, Ring(c, 50, 4), Hex(0xFFD080));
    for (int i = 0; i < 4; ++i)
    {
        // The directions fall at 45°, 135°, 225° and 315°. Each triangle has its 12 px base at
        // radius 54 and its tip at radius 44, so it points in toward the centre.
        Vec2 d = Rotated({1, 0}, i * Pi * 0.5f + Pi * 0.25f);
        DrawOutlined(img, Polygon({c + d * 54.0f + Rotated(d, Pi * 0.5f) * 6.0f, c + d * 54.0f - Rotated(d, Pi * 0.5f) * 6.0f, c + d * 44.0f}),
                     Flat(Hex(0xFFE0A0)), Hex(0x120E18), 1.2f);
    }
    return img;
}

Image MoveMarker()
{
    Image img(96, 96);
    Vec2 c{48, 48};
    Draw(img, Circle(c, 30), Hex(0x8AE0FF, 0.18f), 10.0f);
    Image ring = Dashes(96, 30, 4, 12, Hex(0xB8F0FF));
    img.Composite(WithOutline(ring, 1.2f, Hex(0x0A1A22, 0.7f)), 0, 0);
    // The cross gets its own layer so WithOutline works on the cross alone, not on the ring
    // already in img.
    Image cross(96, 96);
    Draw(cross, Capsule(c - Vec2{9, 9}, c + Vec2{9, 9}, 2.5f), Hex(0xE8FAFF));
    Draw(cross, Capsule(c - Vec2{9, -9}, c + Vec2{9, -9}, 2.5f), Hex(0xE8FAFF));
    img.Composite(WithOutline(cross, 1.2f, Hex(0x0A1A22, 0.7f)), 0, 0);
    return img;
}

// Both bands span the full 128 px width, since the half size is 64. The 10 px band grows in alpha
// from 0.2 at the left to 0.9 at the right, and a 3 px bright core runs along its middle.
Image ArrowBody()
{
    Image img(128, 24);
    Draw(img, Box({64, 12}, {64, 5}), Linear({0, 0}, {128, 0}, Hex(0xFFC468, 0.2f), Hex(0xFFC468, 0.9f)));
    Draw(img, Box({64, 12}, {64, 1.5f}), Hex(0xFFF0D0, 0.8f));
    return img;
}

// The head is a right-pointing dart notched at (20, 32). The outlined head layer is what is
// returned.
Image ArrowHead()
{
    Image img(64, 64);
    Image head(64, 64);
    Draw(head, Polygon({{10, 10}, {58, 32}, {10, 54}, {20, 32}}), Hex(0xFFC468));
    return WithOutline(head, 2.0f, Hex(0x120E18, 0.8f));
}

// Eight dashes sit 16 px apart and are 8 px long, with round caps of radius 3. Dash 0 runs from x
// 6 to 14 and dash 7 from 118 to 126, so the row fits inside the 128 px width.
Image Trajectory()
{
    Image img(128, 16);
    for (int i = 0; i < 8; ++i)
        Draw(img, Capsule({6.0f + i * 16, 8}, {14.0f + i * 16, 8}, 3.0f), Hex(0xFFE8B0, 0.9f));
    return WithOutline(img, 1.0f, Hex(0x120E18, 0.6f));
}

// The landing indicator fills its image. The fire marker is drawn at twice the burning area's
// range (its half size), so its ring takes the inner half of the image and circles the area.
Image AreaIndicator(bool fire)
{
    Image img(256, 256);
    Vec2 c{128, 128};
    Color tone = fire ? Hex(0xFF7A2A) : Hex(0xFFC468);
    const float radius = fire ? 60.0f : 120.0f;
    Draw(img, Circle(c, radius), WithAlpha(tone, 0.16f));
    // This radial paint runs from clear at the centre to 0.25 alpha at the rim, on top of the flat
    // fill, so the edge reads stronger than the middle.
    Draw(img, Circle(c, radius), Radial(c, radius, WithAlpha(tone, 0.0f), WithAlpha(tone, 0.25f)));
    // The dash counts keep the slot lengths close: 2π·120/28 is about 26.9 px per slot on the
    // plain ring, and 2π·60/16 is about 23.6 px on the fire ring.
    img.Composite(Dashes(256, radius, fire ? 4.0f : 5.0f, fire ? 16 : 28, WithAlpha(Mix(tone, Hex(0xFFFFFF), 0.3f), 0.9f)),
                  0, 0);
    Draw(img, Circle(c, 5), WithAlpha(tone, 0.8f));
    return img;
}

// The triangle is grown by 2 px and outlined. The mark is then placed at (32, 38), below the image
// centre, where the triangle is wider.
Image Danger()
{
    Image img(64, 64);
    Image sign(64, 64);
    Vec2 c{32, 34};
    DrawOutlined(sign, Expanded(Polygon({{32, 6}, {60, 56}, {4, 56}}), 2.0f), Flat(ui::Danger()), ui::Ink(), 2.0f);
    icon::Exclamation(sign, c + Vec2{0, 4}, 34, Hex(0xFFF0E0));
    return sign;
}

// Follows the layering of SelectionRing at 256 px, with the ring at radius 112 and a second,
// dashed ring of 20 dashes inside it at radius 96.
Image HintCircle()
{
    Image img(256, 256);
    Vec2 c{128, 128};
    Draw(img, Ring(c, 112, 22), Hex(0xFFD060, 0.22f), 12.0f);
    Draw(img, Expanded(Ring(c, 112, 5), 1.5f), Hex(0x120E18, 0.5f));
    Draw(img, Ring(c, 112, 5), Hex(0xFFE090));
    img.Composite(Dashes(256, 96, 3, 20, Hex(0xFFE090, 0.7f)), 0, 0);
    return img;
}

// Both bands fade from clear at x 0 to their full alpha at x 256, so the line is brightest at its
// right end. The outer band is 5 px tall and the core 2 px.
Image BulletLine()
{
    Image img(256, 8);
    Draw(img, Box({128, 4}, {128, 2.5f}), Linear({0, 0}, {256, 0}, Hex(0xFFD070, 0.0f), Hex(0xFFD070, 0.75f)));
    Draw(img, Box({128, 4}, {128, 1.0f}), Linear({0, 0}, {256, 0}, Hex(0xFFFFF0, 0.0f), Hex(0xFFFFF0, 1.0f)));
    return img;
}

Image PlusIcon()
{
    Image img(64, 64);
    // A soft green disc is drawn behind. The plus is made of two 40×14 rounded bars on their own
    // layer, so the ink outline goes round the plus as one shape.
    Draw(img, Circle({32, 32}, 26), Hex(0x60E070, 0.3f), 10.0f);
    Image plus(64, 64);
    Draw(plus, Box({32, 32}, {20, 7}, 0, 2), Hex(0x6AF07A));
    Draw(plus, Box({32, 32}, {7, 20}, 0, 2), Hex(0x6AF07A));
    img.Composite(WithOutline(plus, 2.0f, ui::Ink()), 0, 0);
    return img;
}

Image OffscreenMarker()
{
    Image img(64, 64);
    Image arrow(64, 64);
    // The same notched-dart outline as ArrowHead, spread over more of the image and given a
    // thicker outline.
    Draw(arrow, Polygon({{8, 14}, {58, 32}, {8, 50}, {18, 32}}), Hex(0xFFE0A0));
    return WithOutline(arrow, 2.5f, ui::Ink());
}

// A disc lit in the soldier's colour, a faint inner ring, and the number index + 1 centred in it,
// so index 0 shows "1".
Image Badge(Lettering& font, int index)
{
    Image img(64, 64);
    Vec2 c{32, 32};
    DrawOutlined(img, Circle(c, 26), Lit(SoldierColours[index], c, 26, 0.4f), ui::Ink(), 2.5f);
    Draw(img, Ring(c, 21, 2), Hex(0xFFFFFF, 0.35f));
    ui::PutText(img, font, std::to_string(index + 1), 34, c, ui::Text(), ui::Ink(), 2.0f);
    return img;
}

Image SelectionArea()
{
    Image img(64, 64);
    // A half size of 31 about 32 spans x and y from 1 to 63, leaving a 1 px margin. The frame is
    // the full box minus one inset by 2 px, so it is 2 px wide.
    Draw(img, Box({32, 32}, {31, 31}), Hex(0xFFC468, 0.14f));
    Draw(img, Subtract(Box({32, 32}, {31, 31}), Box({32, 32}, {29, 29})), Hex(0xFFD080, 0.9f));
    return img;
}

Image Shield()
{
    Image img(128, 128);
    Vec2 c{64, 64};
    // The box is centred 40 px right of c with a half width of 30, so it spans x 74 to 134. The
    // intersection keeps only the part of the ring more than 10 px right of centre, which is the
    // right-hand arc.
    Shape arc = Intersect(Ring(c, 50, 9), Box(c + Vec2{40, 0}, {30, 60}));
    Draw(img, Expanded(arc, 6.0f), Hex(0x9AD0FF, 0.25f), 6.0f);
    DrawOutlined(img, arc, Linear(c - Vec2{0, 50}, c + Vec2{0, 50}, Hex(0xD8F0FF, 0.9f), Hex(0x6AA0D0, 0.9f)), Hex(0x10202A, 0.8f), 1.5f);
    return img;
}

Image DoorButton(Lettering& font, bool hover)
{
    // The button is built with an empty label; the icon, the word and the key cap are laid over it
    // here. The icon layer is offset by (12, −2), the word is centred at x 108, and the "F" cap
    // sits at x 165.
    Image img = ui::Button(font, 200, 64, "", hover ? ui::Look::Hover : ui::Look::Normal);
    Image layer(64, 64);
    icon::Breach(layer, {32, 32}, 40, ui::Text());
    img.Composite(WithOutline(layer, 1.5f, ui::Ink()), 12, -2);
    ui::PutText(img, font, "BREACH", 30, {108, 29}, ui::Text(), ui::Ink(), 1.5f);
    Draw(img, Box({165, 29}, {14, 14}, 0, 4), Hex(0xE8DCCC));
    ui::PutText(img, font, "F", 22, {165, 29}, ui::Ink());
    return img;
}
}

// Each picture is added under Group/Sub with its own key. The badges become P1_Icon to P4_Icon,
// and the door button is added in both its normal and hover looks.
void MakeMarkers(Kit& kit)
{
    Lettering& f = kit.display;
    kit.out.AddImage(Group, Sub, "Marker_Selection", SelectionRing());
    kit.out.AddImage(Group, Sub, "Marker_Move", MoveMarker());
    kit.out.AddImage(Group, Sub, "Dir_ArrowBody", ArrowBody());
    kit.out.AddImage(Group, Sub, "Dir_ArrowHead", ArrowHead());
    kit.out.AddImage(Group, Sub, "Throw_Trajectory", Trajectory());
    kit.out.AddImage(Group, Sub, "AOE_Indicator", AreaIndicator(false));
    kit.out.AddImage(Group, Sub, "Fire_AOE_Indicator", AreaIndicator(true));
    kit.out.AddImage(Group, Sub, "Danger_Icon", Danger());
    kit.out.AddImage(Group, Sub, "Circle_Indicator", HintCircle());
    kit.out.AddImage(Group, Sub, "Bullet_Line", BulletLine());
    kit.out.AddImage(Group, Sub, "Plus_Icon", PlusIcon());
    kit.out.AddImage(Group, Sub, "Icon_Marker", OffscreenMarker());
    // Four steps, one for each entry in SoldierColours.
    for (int i = 0; i < 4; ++i)
    {
        const std::string number = std::to_string(i + 1);
        kit.out.AddImage(Group, Sub, "P" + number + "_Icon", Badge(f, i));
    }
    kit.out.AddImage(Group, Sub, "Selection_Area", SelectionArea());
    kit.out.AddImage(Group, Sub, "Charger_Shield", Shield());
    kit.out.AddImage(Group, Sub, "Door_Button", DoorButton(f, false));
    kit.out.AddImage(Group, Sub, "Door_Button_Hover", DoorButton(f, true));
}
}
