#pragma once
#include "engine/components/Vector2.h"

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
// InterfaceScale(). Where the picture is wider or taller than 16:9, elements away from the middle
// move out with their side or corner (see InterfaceAnchorShift), as a HUD does on a wide screen.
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

// How far a screen element is moved from its reference place, in reference units, given its
// centre's offset from the reference view's centre. Elements within the middle third (across and
// up) stay centred on that axis; the others keep their distance to the nearer edge. Zero at 16:9.
Vector2 InterfaceAnchorShift(const ScreenFit& fit, Vector2 offsetFromCentre);

// A framebuffer pixel (y up) as a point of the reference layout's shown units: (960, 540) at the
// picture's centre, one unit per InterfaceScale() pixels. Where elements were moved by
// InterfaceAnchorShift, subtract the element's shift before comparing with its reference place.
Vector2 PixelToInterface(const ScreenFit& fit, float x, float y);

// A framebuffer pixel (y up) as a world point for a camera at `camera` showing `viewHeight` world
// units across the picture's height.
Vector2 PixelToWorld(const ScreenFit& fit, Vector2 camera, float viewHeight, float x, float y);

// The world point's framebuffer pixel (y up): the inverse of PixelToWorld.
Vector2 WorldToPixel(const ScreenFit& fit, Vector2 camera, float viewHeight, Vector2 world);
