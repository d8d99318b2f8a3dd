#include "support/game/content/ScreenLayoutContentRules.h"
#include "support/game/content/ArtBounds.h"
#include "support/game/content/TextMeasure.h"

#include "engine/components/Font.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/CommaList.h"
#include "engine/core/ScreenFit.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bHUD.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bUIButtonBehaviour.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
const ScreenRect ReferenceView{0.0f, 0.0f, 1920.0f, 1080.0f};
constexpr Vector2 ReferenceCentre = {960.0f, 540.0f};
// The windows the layout is checked on: tall, square, wide, very wide and the smallest.
struct WindowShape
{
    int width;
    int height;
};
constexpr WindowShape WindowShapes[] = {{1280, 1024}, {1920, 1200}, {1920, 1080}, {3440, 1440},
                                        {5120, 1440}, {1000, 1000}, {1024, 576}};
// Room kept between a text or button and the edge of what holds it: a panel's rim is drawn there.
constexpr float Margin = 6.0f;
// Rounding of the scaled art: half a unit over the view's edge is still inside it.
constexpr float ViewTolerance = 0.5f;
// A picture covering this share of the view is a background or an overlay, not a box.
constexpr float BackgroundShare = 0.6f;
// What a text fed from the game is measured with: rounds run to three digits, counts (zombies
// left, packs, grenades) to two.
std::string WideNumber(const std::string& data)
{
    return data.find("Ammo") != std::string::npos ? "888" : "88";
}
// The HUD places a soldier's health bar at its file position plus the centre of the soldier's
// slot; the first slot of a 1920-wide row is centred here.
constexpr float SlotCentreX = 960.0f, SlotCentreY = 95.0f;
// The HUD places soldier n's portrait button in slot n of its row; a full row holds four.
constexpr int FullSquad = 4;

enum class Kind
{
    Picture,
    Button,
    Text
};

struct Element
{
    const DataEntity* entity = nullptr;
    Kind kind = Kind::Picture;
    float layer = 0.0f;
    // Where the element is drawn in the reference layout, before its anchoring places it.
    ScreenRect drawn;
    bool shownAtFirst = false;
    // The element's anchoring; null for an element of a menu scene (its picture is 16:9).
    const ScreenAnchoring* anchoring = nullptr;
    // Where a button is picked, in the reference layout.
    bool hasHitBox = false;
    ScreenRect hitBox;
};

// Which elements are seen together: those shown when the file starts, and each list of names a
// button hides or shows at once ("MainScreen", "SubScreen") or an element starts after itself
// ("QueueToEntity", the element included). A picture holds only what is seen with it. The lists
// that show things ("SubScreen", "QueueToEntity") and what is shown at first are each one screen;
// a list that hides ("MainScreen") may take several screens away at once.
class Screens
{
public:
    void AddList(const std::string& names, const std::string& starter = {}, bool shows = true)
    {
        std::vector<std::string> pieces;
        SplitCommaList(names, pieces);
        if (pieces.empty())
            return;
        if (!starter.empty())
            pieces.push_back(starter);
        lists.push_back({std::set<std::string>(pieces.begin(), pieces.end()), shows});
    }
    bool Together(const Element& a, const Element& b) const { return Seen(a, b, false); }
    // Both are shown on one screen at once.
    bool OnOneScreen(const Element& a, const Element& b) const { return Seen(a, b, true); }

private:
    struct List
    {
        std::set<std::string> names;
        bool shows = true;
    };
    bool Seen(const Element& a, const Element& b, bool shownListsOnly) const
    {
        if (a.shownAtFirst && b.shownAtFirst)
            return true;
        for (const List& list : lists)
            if ((list.shows || !shownListsOnly) && list.names.count(a.entity->name) != 0 &&
                list.names.count(b.entity->name) != 0)
                return true;
        return false;
    }
    std::vector<List> lists;
};

struct Measures
{
    explicit Measures(const std::filesystem::path& assetRoot)
        : text(assetRoot / "Resources" / "fonts"), art(assetRoot / "Resources" / "images")
    {
    }
    TextMeasure text;
    ArtBounds art;
};

std::string Box(const ScreenRect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", r.left, r.bottom, r.right, r.top);
    return text;
}

bool IsLevel(const DataFile& file)
{
    for (const DataEntity& entity : file.entities)
        if (entity.Behaviour<bGameLogic>() != nullptr)
            return true;
    return false;
}

// Effects that move or grow a picture: where it stands in the file is not where it is seen.
bool Moves(ImageEffect effect)
{
    return effect == ImageEffect::UpAndDown || effect == ImageEffect::ZoomInAndOut ||
           effect == ImageEffect::VerticalSlide || effect == ImageEffect::FadeUp;
}

bool PictureElement(const DataEntity& entity, Measures& measures, Element& out)
{
    const Renderer* renderer = entity.Get<Renderer>();
    const Transform* transform = entity.Get<Transform>();
    ScreenRect share;
    if (renderer == nullptr || transform == nullptr || renderer->textureName.empty() ||
        !measures.art.VisibleShare(renderer->textureName, share))
        return false;
    const float width = 2.0f * renderer->scaleX, height = 2.0f * renderer->scaleY;
    float x = transform->position.x, y = transform->position.y;
    if (entity.HasTag("HEALTHBAR"))
    {
        x += SlotCentreX;
        y += SlotCentreY;
    }
    const float left = x - renderer->scaleX, bottom = y - renderer->scaleY;
    out.drawn = {left + share.left * width, bottom + share.bottom * height, left + share.right * width,
                 bottom + share.top * height};
    out.layer = renderer->layer;
    return true;
}

bool TextElement(const DataEntity& entity, const bFontBehaviour& behaviour, Measures& measures, Element& out)
{
    const Font* font = entity.Get<Font>();
    if (font == nullptr)
        return false;
    ScreenRect glyphs;
    if (!measures.text.Extent(*font, font->message, glyphs))
        return false;
    ScreenRect number;
    if (!behaviour.Data.empty() && measures.text.Extent(*font, WideNumber(behaviour.Data), number) &&
        number.right > glyphs.right)
        glyphs = number;
    if (glyphs.Area() <= 0.0f)
        return false;
    // The renderer starts a text at its screen position when both coordinates are set.
    const bool onScreen = font->screenXPos != 0.0f && font->screenYPos != 0.0f;
    out.drawn = glyphs.Moved(onScreen ? font->screenXPos : font->worldXPos, onScreen ? font->screenYPos : font->worldYPos);
    const Renderer* renderer = entity.Get<Renderer>();
    out.layer = renderer != nullptr ? renderer->layer : 0.0f;
    return true;
}

// Where a button is picked: its collider's box around its place (a circle's square). A soldier's
// portrait is in its soldier's slot of a full row, as the HUD places it.
bool HitBox(const DataEntity& entity, const bUIButtonBehaviour& button, ScreenRect& out)
{
    const PhysicsCollision* collision = entity.Get<PhysicsCollision>();
    const Transform* transform = entity.Get<Transform>();
    if (collision == nullptr || transform == nullptr)
        return false;
    const Vector2 size = collision->colliderType == ColliderCircle
                             ? Vector2{2.0f * collision->shapeData.radius, 2.0f * collision->shapeData.radius}
                             : collision->shapeData.size;
    float x = transform->position.x + collision->offset.x;
    const float y = transform->position.y + collision->offset.y;
    const std::string soldier = "Player_";
    if (button.UniqueBehaviour == ButtonAction::Player && button.AffectEntity.rfind(soldier, 0) == 0)
    {
        const int n = std::atoi(button.AffectEntity.c_str() + soldier.size());
        const float slotWidth = 2.0f * (entity.Get<Renderer>() != nullptr ? entity.Get<Renderer>()->scaleX : 0.0f);
        const float gap = bHUD{}.PlayerHudGap;
        const float margin = (ReferenceView.right - FullSquad * slotWidth - (FullSquad - 1) * gap) * 0.5f;
        x += margin + slotWidth * 0.5f + static_cast<float>(n - 1) * (slotWidth + gap) - SlotCentreX;
    }
    out = {x - size.x * 0.5f, y - size.y * 0.5f, x + size.x * 0.5f, y + size.y * 0.5f};
    return size.x > 0.0f && size.y > 0.0f;
}

// The elements seen on the screen of a file, where they are drawn, and which are seen together.
std::vector<Element> ScreenOf(const DataFile& file, Measures& measures, Screens& screens)
{
    const bool cameraStays = !file.prefabFile && !IsLevel(file);
    std::vector<Element> elements;
    for (const DataEntity& entity : file.entities)
    {
        Element element;
        element.entity = &entity;
        if (const auto image = entity.Behaviour<bImageBehaviour>())
        {
            screens.AddList(image->QueueToEntity, entity.name);
            element.shownAtFirst = image->OnInitialScreen;
            element.anchoring = cameraStays ? nullptr : &image->anchoring;
            if ((cameraStays || image->BindToCamera) && !Moves(image->ImageFX) &&
                PictureElement(entity, measures, element))
                elements.push_back(element);
        }
        else if (const auto button = entity.Behaviour<bUIButtonBehaviour>())
        {
            screens.AddList(button->MainScreen, {}, false);
            screens.AddList(button->SubScreen);
            screens.AddList(button->QueueToEntity, entity.name);
            element.kind = Kind::Button;
            element.shownAtFirst = button->OnInitialScreen;
            element.anchoring = cameraStays ? nullptr : &button->anchoring;
            element.hasHitBox = HitBox(entity, *button, element.hitBox);
            if ((cameraStays || button->BindToCamera) && PictureElement(entity, measures, element))
                elements.push_back(element);
        }
        else if (const auto text = entity.Behaviour<bFontBehaviour>())
        {
            screens.AddList(text->QueueToEntity, entity.name);
            element.kind = Kind::Text;
            element.shownAtFirst = text->OnInitialScreen;
            element.anchoring = cameraStays ? nullptr : &text->anchoring;
            if ((cameraStays || text->BindToCamera) && !text->PopUp && TextElement(entity, *text, measures, element))
                elements.push_back(element);
        }
    }
    return elements;
}

// The smallest picture seen with the element, drawn under it, at least as wide and as tall as it
// (a slider's track under its knob holds nothing) and holding its middle; null when there is none.
const Element* Holder(const std::vector<Element>& screen, const Screens& screens, const Element& held,
                      bool buttonsHold)
{
    const float x = (held.drawn.left + held.drawn.right) * 0.5f, y = (held.drawn.bottom + held.drawn.top) * 0.5f;
    const Element* holder = nullptr;
    for (const Element& candidate : screen)
    {
        if (candidate.kind == Kind::Text || (candidate.kind == Kind::Button && !buttonsHold) ||
            candidate.layer >= held.layer || !candidate.drawn.Contains(x, y) ||
            candidate.drawn.right - candidate.drawn.left < held.drawn.right - held.drawn.left ||
            candidate.drawn.top - candidate.drawn.bottom < held.drawn.top - held.drawn.bottom ||
            candidate.drawn.Area() >= BackgroundShare * ReferenceView.Area() || !screens.Together(candidate, held))
            continue;
        if (holder == nullptr || candidate.drawn.Area() < holder->drawn.Area())
            holder = &candidate;
    }
    return holder;
}

std::string ShapeName(const WindowShape& shape)
{
    return std::to_string(shape.width) + " x " + std::to_string(shape.height);
}

// The screen of one window shape: how the file's picture fits it and where its anchors lead.
struct ShapedScreen
{
    ScreenFit fit;
    AnchorLookup lookup;

    ScreenRect Window() const
    {
        const float halfWidth = fit.InterfaceWidth() * 0.5f, halfHeight = fit.InterfaceHeight() * 0.5f;
        return {ReferenceCentre.x - halfWidth, ReferenceCentre.y - halfHeight, ReferenceCentre.x + halfWidth,
                ReferenceCentre.y + halfHeight};
    }
    ScreenPlacement PlacementOf(const Element& element) const
    {
        return element.anchoring != nullptr ? PlaceScreenElement(fit, *element.anchoring, lookup) : ScreenPlacement{};
    }
    // The box placed as the element is: a picture is stretched with it, a text only moved.
    ScreenRect Placed(const Element& element, const ScreenRect& box) const
    {
        const ScreenPlacement placement = PlacementOf(element);
        if (element.kind == Kind::Text)
        {
            const Vector2 middle = {(box.left + box.right) * 0.5f - ReferenceCentre.x,
                                    (box.bottom + box.top) * 0.5f - ReferenceCentre.y};
            const Vector2 placed = placement.Place(middle);
            return box.Moved(placed.x - middle.x, placed.y - middle.y);
        }
        const Vector2 low = placement.Place({box.left - ReferenceCentre.x, box.bottom - ReferenceCentre.y});
        const Vector2 high = placement.Place({box.right - ReferenceCentre.x, box.top - ReferenceCentre.y});
        return {ReferenceCentre.x + low.x, ReferenceCentre.y + low.y, ReferenceCentre.x + high.x,
                ReferenceCentre.y + high.y};
    }
};

// The window shapes a fault is seen at, and the boxes of the first.
struct FaultShapes
{
    std::vector<std::string> shapes;
    ScreenRect first, firstOther;

    void Add(const WindowShape& shape, const ScreenRect& box, const ScreenRect& other = {})
    {
        if (shapes.empty())
        {
            first = box;
            firstOther = other;
        }
        shapes.push_back(ShapeName(shape));
    }
    std::string At() const
    {
        std::string text = " at ";
        for (std::size_t i = 0; i < shapes.size(); ++i)
            text += (i == 0 ? "" : ", ") + shapes[i];
        return text;
    }
};

bool Overlap(const ScreenRect& a, const ScreenRect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The anchorings of the screen elements a file and the prefab file name, by name (the file's own
// first: a scene spawns the prefab file's screens).
std::map<std::string, const ScreenAnchoring*> AnchoringsByName(const ContentData& data, const DataFile& file)
{
    std::map<std::string, const ScreenAnchoring*> named;
    for (const DataFile* source : {&file, data.PrefabFile()})
        if (source != nullptr)
            for (const DataEntity& entity : source->entities)
            {
                std::shared_ptr<IBehaviour> behaviour;
                if (entity.name.empty() || !entity.Built() || !entity.world->GetBehaviour(entity.id, behaviour) ||
                    entity.world->Game().ScreenElementOf(*behaviour) == ScreenElementKind::None)
                    continue;
                named.emplace(entity.name, &behaviour->anchoring);
            }
    return named;
}

void AnchorNameRule(ContentReport& report, const std::vector<Element>& screen, const AnchorLookup& lookup)
{
    for (const Element& element : screen)
        if (element.anchoring != nullptr && !element.anchoring->anchorTo.empty() &&
            AnchorChainLength(*element.anchoring, lookup) < 0)
            report.Fault(*element.entity, "its \"AnchorTo\" \"" + element.anchoring->anchorTo +
                                              "\" leads to no screen element's anchor (a name no screen element has, "
                                              "or a circle of names)");
}

void ScreenLayoutRule(ContentReport& report, Measures& measures)
{
    for (const auto& file : report.Data().files)
    {
        Screens screens;
        const std::vector<Element> screen = ScreenOf(*file, measures, screens);
        const std::map<std::string, const ScreenAnchoring*> named = AnchoringsByName(report.Data(), *file);
        const AnchorLookup lookup = [&named](const ScreenAnchoring& from) -> const ScreenAnchoring* {
            const auto found = named.find(from.anchorTo);
            return found != named.end() ? found->second : nullptr;
        };
        AnchorNameRule(report, screen, lookup);
        // A menu scene shows a 16:9 picture with bars; a level (and the prefab file's screens,
        // which levels show) fills the window.
        const bool fills = file->prefabFile || IsLevel(*file);
        std::vector<ShapedScreen> shapes;
        for (const WindowShape& shape : WindowShapes)
            shapes.push_back({fills ? FillFramebuffer(shape.width, shape.height)
                                    : FitReferencePicture(shape.width, shape.height),
                              lookup});

        for (std::size_t i = 0; i < screen.size(); ++i)
        {
            const Element& element = screen[i];
            const char* what = element.kind == Kind::Text ? "its text" : "its picture";
            FaultShapes outside;
            for (std::size_t s = 0; s < shapes.size(); ++s)
            {
                const ScreenRect placed = shapes[s].Placed(element, element.drawn);
                if (!shapes[s].Window().Holds(placed, -ViewTolerance))
                    outside.Add(WindowShapes[s], placed);
            }
            if (!outside.shapes.empty())
                report.Fault(*element.entity, std::string(what) + " is drawn over " + Box(outside.first) +
                                                  ", out of the window" + outside.At());

            // No two buttons of one screen are picked at one point.
            if (element.kind == Kind::Button && element.hasHitBox)
                for (std::size_t j = i + 1; j < screen.size(); ++j)
                {
                    const Element& other = screen[j];
                    if (other.kind != Kind::Button || !other.hasHitBox || !screens.OnOneScreen(element, other))
                        continue;
                    FaultShapes overlapping;
                    for (std::size_t s = 0; s < shapes.size(); ++s)
                    {
                        const ScreenRect mine = shapes[s].Placed(element, element.hitBox);
                        const ScreenRect theirs = shapes[s].Placed(other, other.hitBox);
                        if (Overlap(mine, theirs))
                            overlapping.Add(WindowShapes[s], mine, theirs);
                    }
                    if (!overlapping.shapes.empty())
                        report.Fault(*element.entity, "its hit box " + Box(overlapping.first) + " overlaps the hit box " +
                                                          Box(overlapping.firstOther) + " of " + other.entity->Label() +
                                                          ", shown with it," + overlapping.At());
                }

            if (element.kind == Kind::Picture)
                continue;
            const Element* holder = Holder(screen, screens, element, element.kind == Kind::Text);
            if (holder == nullptr)
                continue;
            FaultShapes leaving;
            for (std::size_t s = 0; s < shapes.size(); ++s)
            {
                const ScreenRect placed = shapes[s].Placed(element, element.drawn);
                const ScreenRect holding = shapes[s].Placed(*holder, holder->drawn);
                if (!holding.Holds(placed, Margin))
                    leaving.Add(WindowShapes[s], placed, holding);
            }
            if (leaving.shapes.empty())
                continue;
            report.Fault(*element.entity,
                         std::string(what) + " is drawn over " + Box(leaving.first) + ", not within " +
                             (element.kind == Kind::Text ? "its box " : "its panel ") + holder->entity->Label() +
                             " (seen over " + Box(leaving.firstOther) + ") by " + std::to_string(static_cast<int>(Margin)) +
                             " units" + leaving.At());
        }
    }
}
}

void AddScreenLayoutRules(ContentCheck& check, const std::filesystem::path& assetRoot)
{
    auto measures = std::make_shared<Measures>(assetRoot);
    check.AddDataRule([measures](ContentReport& report) { ScreenLayoutRule(report, *measures); });
}
