#pragma once
#include "engine/core/ScreenAnchoring.h"
#include "engine/core/Vector2.h"

#include <functional>

// A rectangle of framebuffer pixels, from its lower-left corner (OpenGL's viewport order).
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 1920;
    int height = 1080;
};

// Where the scene's picture lies in the window's framebuffer this frame. Every mapping between
// window pixels and the game's units (world, and the 1920 by 1080 reference layout of screen
// elements) goes through it, so what is drawn and what the pointer touches always agree.
//
// Screen elements (camera-bound images, buttons and texts) keep their reference layout scaled by
// InterfaceScale(). Where the picture is wider or taller than 16:9, an element moves out with the
// side or corner its data anchors it to, or stretches over the window (see PlaceScreenElement).
struct ScreenFit
{
    int framebufferWidth = 1920;
    int framebufferHeight = 1080;
    // The viewport: the whole framebuffer, or the 16:9 part of it with bars around.
    PixelRect picture;
    // The size was read from a real framebuffer. Without one (tests drawing into a context of
    // their own) the caller's viewport stands and only the proportions are used.
    bool measured = false;

    // The picture's width over its height.
    float Aspect() const;
    // Framebuffer pixels per reference unit for screen elements: the 1920 by 1080 layout fits
    // the picture.
    float InterfaceScale() const;
    // The reference units the picture shows for screen elements: at least 1920 by 1080.
    float InterfaceWidth() const;
    float InterfaceHeight() const;
};

// The 1920 by 1080 reference picture scaled to fit the framebuffer, centred, with bars where the
// proportions differ (menus, cutscenes, the logo, transitions). A size of zero or less (a
// minimised window) is taken as the reference size.
ScreenFit FitReferencePicture(int framebufferWidth, int framebufferHeight);
// The picture fills the framebuffer (a level: more world shows on a wider screen).
ScreenFit FillFramebuffer(int framebufferWidth, int framebufferHeight);

// How a screen element is shown: its offset from the reference view's centre, in reference units,
// is stretched about that centre and then shifted. Nothing moves at 16:9.
struct ScreenPlacement
{
    Vector2 shift;
    Vector2 stretch = {1.0f, 1.0f};

    // Where a point of the element at `offset` from the reference centre is shown.
    Vector2 Place(Vector2 offset) const { return {offset.x * stretch.x + shift.x, offset.y * stretch.y + shift.y}; }
    // The point of the element's reference layout shown at `shown` (the inverse of Place).
    Vector2 Unplace(Vector2 shown) const
    {
        return {(shown.x - shift.x) / stretch.x, (shown.y - shift.y) / stretch.y};
    }
    bool Moves() const { return shift.x != 0.0f || shift.y != 0.0f || stretch.x != 1.0f || stretch.y != 1.0f; }
};

// The placement one anchor gives on this picture: the centre stays, an edge or a corner keeps the
// element's distance to it, a stretch scales the reference extent to the shown one.
ScreenPlacement AnchorPlacement(const ScreenFit& fit, ScreenAnchor anchor);

// The anchoring of the element `from.anchorTo` names; null when no element has that name.
using AnchorLookup = std::function<const ScreenAnchoring*(const ScreenAnchoring& from)>;

// Where a screen element is shown, read from its data: its own anchor, or the placement of the
// element it names in "AnchorTo" (followed through further names, eight at most). A name that
// leads nowhere, or back to itself, leaves the element centred. Drawing, picking and the checks
// of the layout all place elements through this one function.
ScreenPlacement PlaceScreenElement(const ScreenFit& fit, const ScreenAnchoring& anchoring, const AnchorLookup& lookup);
// How many names the chain from `anchoring` follows before it ends at an anchor; -1 when a name
// leads nowhere or the chain is longer than eight (a cycle).
int AnchorChainLength(const ScreenAnchoring& anchoring, const AnchorLookup& lookup);

// A framebuffer pixel (y up) as a point of the reference layout's shown units: (960, 540) at the
// picture's centre, one unit per InterfaceScale() pixels. Where an element is placed away from its
// reference place, ScreenPlacement::Unplace takes the point back to the element's layout.
Vector2 PixelToInterface(const ScreenFit& fit, float x, float y);

// A framebuffer pixel (y up) as a world point for a camera at `camera` showing `viewHeight` world
// units across the picture's height.
Vector2 PixelToWorld(const ScreenFit& fit, Vector2 camera, float viewHeight, float x, float y);

// The world point's framebuffer pixel (y up): the inverse of PixelToWorld.
Vector2 WorldToPixel(const ScreenFit& fit, Vector2 camera, float viewHeight, Vector2 world);
