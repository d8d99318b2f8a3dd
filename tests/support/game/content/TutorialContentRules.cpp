/*
 * Registers the tutorial checks: prefab requirements for buttons, hint markers, smoke and fog, and
 * data rules over the tutorial panels. Panels are matched by name prefix in prefab-file order, and
 * their rank in that order gives their step number through PanelSets; PanelRule and
 * PanelsClearOfMarkersRule both rely on it. For each scene running tutorial 1, the marker rule
 * rebuilds where each step's markers and camera stand. It then shifts the markers into the
 * reference view and tests them against that step's panel box.
 */
#include "support/game/content/TutorialContentRules.h"
#include "support/game/content/EngineContentRules.h"

#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Json.h"
#include "game/definitions/ButtonActions.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bTutorialLogic.h"
#include "game/flow/bUIButtonBehaviour.h"

#include "support/game/content/ScreenRect.h"

#include <string>
#include <vector>

namespace
{
// Per set: the name prefix its panels share, how many panels it must have and its first panel's
// step; set 2 starts at 11, right after set 1's ten.
const struct
{
    const char* prefix;
    std::size_t count;
    int firstStep;
} PanelSets[] = {{"Lvl1Tutorial_", 10, 1}, {"Lvl2Tutorial_", 4, 11}};

// Steps that teach a deed end only by it: a panel that closed by itself would leave the player
// without a word, or move on before the lesson was done. The others only inform; their panels
// close by themselves once read.
bool WaitsForThePlayer(int step)
{
    // Steps 4, 11 and 13 get the reading-time check in PanelRule; every other step goes through
    // WaitingPanelRule.
    return step != 4 && step != 11 && step != 13;
}
// Seconds a panel that only informs stays up at least: two or three lines, read at leisure.
constexpr float ReadingSeconds = 8.0f;

void WaitingPanelRule(ContentReport& report, const DataEntity& entity, const bImageBehaviour& image)
{
    if (image.OnInitialScreen || image.ShowTimer != 0.0f)
        report.Fault(entity, "is the panel of a step that waits for the player, yet is shown at first or has a "
                             "ShowTimer, so it may close before the player has done what it asks");
    else if (!image.QueueToEntity.empty() && image.FXDuration < 3.4e38f)
        report.Fault(entity, "is a waiting step's panel whose queue starts as soon as it shows (its FXDuration is not "
                             "endless), not once the player has done what it asks");
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

void ButtonActionRule(ContentReport& report, const char* prefab, ButtonAction action, const char* actionName)
{
    const DataEntity* button = report.Data().FindPrefab(prefab);
    const auto behaviour = button == nullptr ? nullptr : button->Behaviour<bUIButtonBehaviour>();
    // A missing prefab or button behaviour is skipped.
    if (behaviour != nullptr && behaviour->UniqueBehaviour != action)
        report.Fault(*button, std::string("Behaviour UniqueBehaviour is not ") + Quoted(actionName) +
                                  ", so a click on it does nothing it promises");
}

void FogLengthRule(ContentReport& report, const char* prefab, bool alongX)
{
    const DataEntity* strip = report.Data().FindPrefab(prefab);
    const Renderer* renderer = strip == nullptr ? nullptr : strip->Get<Renderer>();
    if (renderer == nullptr)
        return; // the prefab rule reports it
    // Rows of fog take the Renderer's X scale and columns its Y scale; the negated test below also
    // fails NaN.
    const float length = alongX ? renderer->scaleX : renderer->scaleY;
    if (!(length > 0.0f))
        report.Fault(*strip, std::string("Renderer ") + (alongX ? "scaleX" : "scaleY") +
                                 " is not above 0, so no row of fog can cover an edge");
}

// The panels in prefab-file order, counted by set; each hides at first; a panel that only informs
// ends by itself once read, that of a step teaching a deed stays up until the player acts.
void PanelRule(ContentReport& report)
{
    const DataFile* prefabs = report.Data().PrefabFile();
    if (prefabs == nullptr)
        return;
    for (const auto& set : PanelSets)
    {
        std::size_t found = 0;
        for (const DataEntity& entity : prefabs->entities)
        {
            // Names shorter than 13 characters are skipped, and the prefix may sit anywhere in the
            // name.
            if (entity.name.size() < 13 || entity.name.find(set.prefix) == std::string::npos)
                continue;
            // The step comes from the panel's rank among matches: the third "Lvl2Tutorial_" panel
            // is step 11 + 2 = 13.
            const int step = set.firstStep + static_cast<int>(found);
            // Counted before the checks, so a faulty panel still takes its step.
            ++found;
            const auto image = entity.Behaviour<bImageBehaviour>();
            if (image == nullptr)
                report.Fault(entity, "is a tutorial panel without a bImageBehaviour, so it never shows or ends");
            else if (WaitsForThePlayer(step))
                WaitingPanelRule(report, entity, *image);
            else if (image->OnInitialScreen || !(image->ShowTimer > 0.0f))
                report.Fault(entity, "is a tutorial panel that is shown at first or has no ShowTimer, so its step "
                                     "never ends by itself");
            else if (image->ShowTimer < ReadingSeconds)
                report.Fault(entity, "is a panel that only informs, yet its ShowTimer is under " +
                                         std::to_string(static_cast<int>(ReadingSeconds)) +
                                         " seconds, too short to read it");
        }
        // Too many or too few panels are both faulted against the prefab file.
        if (found != set.count)
            report.Fault(prefabs->label, std::to_string(found) + " tutorial panels named with " + Quoted(set.prefix) +
                                             " where the tutorial has " + std::to_string(set.count) + " steps");
    }
}

// --- Panels clear of the markers -------------------------------------------------------------

struct Marker
{
    Vector2 place;
    float size; // the Renderer's half extent
};

// What one step of tutorial 1 puts before the player: its markers and the places the camera
// stands on while they show.
struct StepView
{
    int step;
    std::vector<Marker> markers;
    std::vector<Vector2> cameras;
};

bool PlaceOf(const DataEntity& entity, Vector2& place)
{
    const Transform* transform = entity.Get<Transform>();
    if (transform == nullptr)
        return false;
    place = transform->position;
    return true;
}

Vector2 MeanOf(const std::vector<Vector2>& points)
{
    // Only called with non-empty lists, since the count is the divisor.
    Vector2 sum;
    for (const Vector2& point : points)
        sum = {sum.x + point.x, sum.y + point.y};
    const float count = static_cast<float>(points.size());
    return {sum.x / count, sum.y / count};
}

// The markers of tutorial 1 in a level as the tutorial places them, step by step, with the
// camera where the tutorial sends it: the level's opening pan, the move circle, the windows'
// mean, each supply of the tour. The view is the reference one (1920 by 1080 units).
std::vector<StepView> FirstTutorialViews(const DataFile& scene, float defaultMarkerSize)
{
    std::vector<Vector2> soldiers, windows, supplies;
    Vector2 opening;
    bool opened = false;
    for (const DataEntity& entity : scene.entities)
    {
        Vector2 place;
        // The last bGameLogic entity in scene order sets the opening pan, even one without a
        // Transform.
        if (const auto rules = entity.Behaviour<bGameLogic>())
        {
            opening = {rules->PanToX, rules->PanToY};
            opened = true;
        }
        if (!PlaceOf(entity, place))
            continue;
        if (entity.HasTag("PLAYER"))
            soldiers.push_back(place);
        // Windows are found by "Glass" in the entity's name.
        if (entity.name.find("Glass") != std::string::npos)
            windows.push_back(place);
        if (entity.HasTag("PICKUP"))
            supplies.push_back(place);
    }
    std::vector<StepView> views;
    if (soldiers.empty())
        return views;
    const Vector2 squad = MeanOf(soldiers);
    // The squad marker takes the Circle_Indicator size, and its camera is the opening pan, or the
    // squad's centre when no bGameLogic exists.
    views.push_back({bTutorialLogic::SquadMarkerStep, {{squad, defaultMarkerSize}}, {opened ? opening : squad}});
    // The move circle sits a fixed offset from the squad's centre, and the camera centres on it.
    const Vector2 circle = {squad.x + bTutorialLogic::MoveCircleOffset.x, squad.y + bTutorialLogic::MoveCircleOffset.y};
    views.push_back({bTutorialLogic::MoveMarkerStep, {{circle, bTutorialLogic::MoveCircleSize}}, {circle}});
    if (!windows.empty())
    {
        StepView view{bTutorialLogic::WindowMarkerStep, {}, {MeanOf(windows)}};
        for (const Vector2& window : windows)
            view.markers.push_back({window, bTutorialLogic::WindowMarkerSize});
        views.push_back(view);
    }
    if (!supplies.empty())
    {
        // The camera stands on each supply in turn, so every marker is tested from every supply's
        // view.
        StepView view{bTutorialLogic::SuppliesMarkerStep, {}, supplies};
        for (const Vector2& supply : supplies)
            view.markers.push_back({supply, bTutorialLogic::PickupMarkerSize});
        views.push_back(view);
    }
    return views;
}

// The panel's box on the screen: camera-bound, its Transform is its place in the reference view.
bool PanelBox(const DataEntity& panel, ScreenRect& box)
{
    const Transform* transform = panel.Get<Transform>();
    const Renderer* renderer = panel.Get<Renderer>();
    if (transform == nullptr || renderer == nullptr)
        return false;
    // Renderer scales act as half extents: position (960, 900) with scale (300, 100) spans 660 to
    // 1260 across and 800 to 1000 up.
    box = {transform->position.x - renderer->scaleX, transform->position.y - renderer->scaleY,
           transform->position.x + renderer->scaleX, transform->position.y + renderer->scaleY};
    return true;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b)
{
    // Strict comparisons, so boxes that only touch along an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// No panel of tutorial 1 covers a marker of its own step where the camera stands for it.
void PanelsClearOfMarkersRule(ContentReport& report)
{
    const DataFile* prefabs = report.Data().PrefabFile();
    if (prefabs == nullptr)
        return;
    std::vector<const DataEntity*> panels;
    for (const DataEntity& entity : prefabs->entities)
        if (entity.name.size() >= 13 && entity.name.find(PanelSets[0].prefix) != std::string::npos)
            panels.push_back(&entity);
    // Stays 0 when Circle_Indicator or its Renderer is missing, so the squad marker shrinks to a
    // point.
    float markerSize = 0.0f;
    if (const DataEntity* marker = report.Data().FindPrefab("Circle_Indicator"))
        if (const Renderer* renderer = marker->Get<Renderer>())
            markerSize = renderer->scaleX;

    for (const DataFile* scene : report.Data().Scenes())
    {
        bool firstTutorial = false;
        for (const DataEntity& entity : scene->entities)
            if (const auto tutorial = entity.Behaviour<bTutorialLogic>(); tutorial != nullptr && tutorial->TutorialLevel == 1)
                firstTutorial = true;
        if (!firstTutorial)
            continue;
        for (const StepView& view : FirstTutorialViews(*scene, markerSize))
        {
            // The step minus 1; a step past the panels found, or a panel lacking a Transform or
            // Renderer, is skipped.
            const std::size_t index = static_cast<std::size_t>(view.step - PanelSets[0].firstStep);
            ScreenRect panel;
            if (index >= panels.size() || !PanelBox(*panels[index], panel))
                continue;
            bool covered = false;
            for (const Vector2& camera : view.cameras)
                for (const Marker& marker : view.markers)
                {
                    // Shifts the marker into the reference view: a marker 200 units right of the
                    // camera lands 200 units right of ReferenceViewCentre.
                    const float x = marker.place.x - camera.x + ReferenceViewCentre.x;
                    const float y = marker.place.y - camera.y + ReferenceViewCentre.y;
                    covered = covered || Overlap(panel, {x - marker.size, y - marker.size, x + marker.size, y + marker.size});
                }
            // One fault per step and scene, however many markers or camera places overlap.
            if (covered)
                report.Fault(*panels[index], "covers a hint marker of step " + std::to_string(view.step) + " in " +
                                                 scene->label + " where the camera stands for it, so the panel hides "
                                                 "where the player is sent");
        }
    }
}

void TutorialRule(const DataEntity& entity, ContentReport& report)
{
    const auto tutorial = entity.Behaviour<bTutorialLogic>();
    if (tutorial != nullptr && tutorial->TutorialLevel != 1 && tutorial->TutorialLevel != 2)
        report.Fault(entity, "Behaviour TutorialLevel is " + std::to_string(tutorial->TutorialLevel) +
                                 ": there are only tutorials 1 and 2");
}

void DoorRule(const DataEntity& entity, ContentReport& report)
{
    // Registered for bDoorBehaviour entities only, so only they need the tag.
    if (!entity.HasTag("DOOR"))
        report.Fault(entity, "is a bDoorBehaviour without the tag \"DOOR\", so no soldier can reach or breach it");
}

void OneShotRule(const DataEntity& entity, ContentReport& report)
{
    // Looks for the raw "Animation" key in the entity's JSON rather than a parsed component.
    if (Json::Find(*entity.json, "Animation") == nullptr)
        report.Fault(entity, "is a bOneShot without an Animation, so its clip never ends and it is never removed");
}
}

void AddTutorialRules(ContentCheck& check)
{
    RequirePrefab(check, {"Door_Button", "bDoorBehaviour (the first door of a scene)", {"Transform"}, "bUIButtonBehaviour", "", ""});
    RequirePrefab(check, {"SkipTutorial_Button", "bTutorialLogic", {"Transform"}, "bUIButtonBehaviour", "", ""});
    RequirePrefab(check, {"Circle_Indicator", "bTutorialLogic (hint markers)", {"Transform", "Renderer"}, "", "", ""});
    RequirePrefab(check, {"pSmoke", "bSmokeEmitter", {"Transform"}, "", "", ""});
    RequirePrefab(check, {"FogEdge", "bSmokeFill (rows)", {"Transform", "Renderer"}, "", "", ""});
    RequirePrefab(check, {"FogEdgeV", "bSmokeFill (columns)", {"Transform", "Renderer"}, "", "", ""});
    // Groups the two button-action checks and the two fog-length checks into one data rule.
    check.AddDataRule([](ContentReport& report) {
        ButtonActionRule(report, "Door_Button", ButtonAction::Breach, "Breach");
        ButtonActionRule(report, "SkipTutorial_Button", ButtonAction::SkipTutorial, "SkipTutorial");
        FogLengthRule(report, "FogEdge", true);
        FogLengthRule(report, "FogEdgeV", false);
    });
    check.AddDataRule(PanelRule);
    check.AddDataRule(PanelsClearOfMarkersRule);
    check.AddBehaviourRule("bTutorialLogic", TutorialRule);
    check.AddBehaviourRule("bDoorBehaviour", DoorRule);
    check.AddBehaviourRule("bOneShot", OneShotRule);
}
