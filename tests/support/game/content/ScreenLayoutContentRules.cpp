#include "support/game/content/ScreenLayoutContentRules.h"
#include "support/game/content/ArtBounds.h"
#include "support/game/content/TextMeasure.h"

#include "engine/components/Font.h"
#include "engine/core/CommaList.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bUIButtonBehaviour.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
const ScreenRect ReferenceView{0.0f, 0.0f, 1920.0f, 1080.0f};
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
    ScreenRect drawn;
    bool shownAtFirst = false;
};

// Which elements are seen together: those shown when the file starts, and each list of names a
// button hides or shows at once ("MainScreen", "SubScreen") or an element starts after itself
// ("QueueToEntity", the element included). A picture holds only what is seen with it.
class Screens
{
public:
    void AddList(const std::string& names, const std::string& starter = {})
    {
        std::vector<std::string> pieces;
        SplitCommaList(names, pieces);
        if (pieces.empty())
            return;
        if (!starter.empty())
            pieces.push_back(starter);
        lists.emplace_back(pieces.begin(), pieces.end());
    }
    bool Together(const Element& a, const Element& b) const
    {
        if (a.shownAtFirst && b.shownAtFirst)
            return true;
        for (const std::set<std::string>& list : lists)
            if (list.count(a.entity->name) != 0 && list.count(b.entity->name) != 0)
                return true;
        return false;
    }

private:
    std::vector<std::set<std::string>> lists;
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
            if ((cameraStays || image->BindToCamera) && !Moves(image->ImageFX) &&
                PictureElement(entity, measures, element))
                elements.push_back(element);
        }
        else if (const auto button = entity.Behaviour<bUIButtonBehaviour>())
        {
            screens.AddList(button->MainScreen);
            screens.AddList(button->SubScreen);
            screens.AddList(button->QueueToEntity, entity.name);
            element.kind = Kind::Button;
            element.shownAtFirst = button->OnInitialScreen;
            if ((cameraStays || button->BindToCamera) && PictureElement(entity, measures, element))
                elements.push_back(element);
        }
        else if (const auto text = entity.Behaviour<bFontBehaviour>())
        {
            screens.AddList(text->QueueToEntity, entity.name);
            element.kind = Kind::Text;
            element.shownAtFirst = text->OnInitialScreen;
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

void ScreenLayoutRule(ContentReport& report, Measures& measures)
{
    for (const auto& file : report.Data().files)
    {
        Screens screens;
        const std::vector<Element> screen = ScreenOf(*file, measures, screens);
        for (const Element& element : screen)
        {
            const char* what = element.kind == Kind::Text ? "its text" : "its picture";
            if (!ReferenceView.Holds(element.drawn, -ViewTolerance))
                report.Fault(*element.entity, std::string(what) + " is drawn over " + Box(element.drawn) +
                                                  ", out of the 1920 x 1080 view");
            if (element.kind == Kind::Picture)
                continue;
            const Element* holder = Holder(screen, screens, element, element.kind == Kind::Text);
            if (holder == nullptr || holder->drawn.Holds(element.drawn, Margin))
                continue;
            report.Fault(*element.entity,
                         std::string(what) + " is drawn over " + Box(element.drawn) + ", not within " +
                             (element.kind == Kind::Text ? "its box " : "its panel ") + holder->entity->Label() +
                             " (seen over " + Box(holder->drawn) + ") by " + std::to_string(static_cast<int>(Margin)) +
                             " units");
        }
    }
}
}

void AddScreenLayoutRules(ContentCheck& check, const std::filesystem::path& assetRoot)
{
    auto measures = std::make_shared<Measures>(assetRoot);
    check.AddDataRule([measures](ContentReport& report) { ScreenLayoutRule(report, *measures); });
}
