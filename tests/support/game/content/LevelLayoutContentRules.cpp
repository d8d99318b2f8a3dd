/*
 * Adds one data rule, LevelRules, that walks every scene. A credits scene is checked against the
 * first resource stage. Every scene with a bPlayerBehaviour entity is then checked for looked-up
 * names, the throwing tutorial's loadout, collider bounds and its path grid. Behaviour names and
 * values are read from raw JSON through BehaviourName, BehaviourMember and BehaviourNumber, while
 * colliders and transforms come from built components. The grid checks run in a fixed order on the
 * scene's own bUniqueGrid: wall tags first, then SpawnRule on the grid as it wakes with doors
 * shut, then ReachRule after every built door is removed and the occupancy map rebuilt.
 */
#include "support/game/content/LevelLayoutContentRules.h"
#include "support/game/PathMap.h"

#include "engine/collision/GridSpec.h"
#include "engine/components/PhysicsCollision.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/core/Json.h"
#include "engine/platform/assets/AssetScan.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"
#include "support/game/content/EngineContentRules.h"
#include "support/game/content/WorkingDirectory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The collision world of the entry (its broadphase rectangle).
constexpr float WorldMinX = -630.0f;
// Edges are inclusive, as Box::Inside tests them; a collider must lie wholly inside.
constexpr float WorldMinY = -700.0f;
constexpr float WorldMaxX = 3250.0f;
constexpr float WorldMaxY = 1440.0f;

// Behaviour names counted as zombies; IsDestination also treats anything tagged "ENEMY" as a
// target.
const std::set<std::string> ZombieClasses = {"bZombieBehaviour", "bChargerZombie", "bSpitterZombie"};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Default stream formatting, at most six significant digits: 3250.0f prints as "3250" and 0.5f as
// "0.5".
std::string Number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Empty when the entity has no Behaviour object or its NameOfThisBehaviour is absent or not a
// string, so such entities match no class.
std::string BehaviourName(const DataEntity& entity)
{
    const rapidjson::Value* behaviour = Json::Find(*entity.json, "Behaviour");
    const rapidjson::Value* name = behaviour == nullptr ? nullptr : Json::Find(*behaviour, "NameOfThisBehaviour");
    return name != nullptr && name->IsString() ? name->GetString() : std::string();
}

// A member of the entity's "Behaviour" object, or null.
const rapidjson::Value* BehaviourMember(const DataEntity& entity, const char* key)
{
    const rapidjson::Value* behaviour = Json::Find(*entity.json, "Behaviour");
    return behaviour == nullptr ? nullptr : Json::Find(*behaviour, key);
}

// otherwise is returned for a missing or non-numeric member; a present number is read as float.
float BehaviourNumber(const DataEntity& entity, const char* key, float otherwise)
{
    const rapidjson::Value* value = BehaviourMember(entity, key);
    return value != nullptr && value->IsNumber() ? value->GetFloat() : otherwise;
}

// A comma-separated list of names, as doors name their lights.
std::vector<std::string> BehaviourNames(const DataEntity& entity, const char* key)
{
    std::vector<std::string> names;
    const rapidjson::Value* value = BehaviourMember(entity, key);
    if (value == nullptr || !value->IsString())
        return names;
    // Splits at each comma and drops empty pieces without trimming spaces, so "L1,,L2," gives "L1"
    // and "L2". Clamping find's npos to the size lets the last piece be taken, after which from
    // passes the size and the loop ends.
    std::string text = value->GetString();
    std::size_t from = 0;
    while (from <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        if (comma > from)
            names.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return names;
}

bool IsZombie(const DataEntity& entity)
{
    return ZombieClasses.count(BehaviourName(entity)) != 0;
}

// Axis-aligned rectangle in world units.
struct Box
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    bool Overlaps(const Box& other) const
    {
        // Strict comparisons: boxes that only share an edge do not overlap.
        return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
    }
    bool Inside(float left, float bottom, float right, float top) const
    {
        // Inclusive: a box touching a limit still counts as inside.
        return minX >= left && minY >= bottom && maxX <= right && maxY <= top;
    }
    std::string Text() const
    {
        std::string text = "(";
        text.append(Number(minX)).append(", ").append(Number(minY)).append(") to (").append(Number(maxX));
        return text.append(", ").append(Number(maxY)).append(")");
    }
};

// The collider's box as the engine places it: at the position plus the offset, with width and
// height exchanged at a quarter turn (unless the path grid's build already exchanged them).
std::optional<Box> ColliderBox(const DataEntity& entity)
{
    // Entities lacking either component have no box and are skipped by every caller.
    const Transform* transform = entity.Get<Transform>();
    const PhysicsCollision* collision = entity.Get<PhysicsCollision>();
    if (transform == nullptr || collision == nullptr)
        return std::nullopt;
    Vector2 size = collision->shapeData.size;
    // Exact float comparison with the quarter-turn and three-quarter-turn radian values; any other
    // rotation leaves the size as stored.
    const bool quarterTurn = transform->rotation == 1.5707964f || transform->rotation == 4.712389f;
    if (quarterTurn && !collision->extentsSwapped)
        std::swap(size.x, size.y);
    const float x = transform->position.x + collision->offset.x;
    const float y = transform->position.y + collision->offset.y;
    // Example: position (100, 50), offset (0, 10) and size (20, 40) at a quarter turn without
    // swapped extents becomes size (40, 20), giving (80, 50) to (120, 70).
    return Box{x - size.x * 0.5f, y - size.y * 0.5f, x + size.x * 0.5f, y + size.y * 0.5f};
}

bool IsObstacle(const DataEntity& entity)
{
    const PhysicsCollision* collision = entity.Get<PhysicsCollision>();
    // Only fixed, solid colliders are obstacles; triggers and movable bodies never are, even when
    // tagged.
    return collision != nullptr && !collision->isTrigger && !collision->isMovable &&
           (entity.HasTag("WALL") || entity.HasTag("DOOR") || entity.HasTag("UNPATHABLE"));
}

// What a squad must be able to walk to: itself, the zombies, the pickups, the tutorial's trigger.
bool IsDestination(const DataEntity& entity)
{
    return BehaviourName(entity) == "bPlayerBehaviour" || IsZombie(entity) || entity.HasTag("ENEMY") ||
           entity.HasTag("PICKUP") || entity.HasTag("TUTOR9");
}

std::vector<const DataEntity*> Soldiers(const DataFile& scene)
{
    std::vector<const DataEntity*> soldiers;
    for (const DataEntity& entity : scene.entities)
        if (BehaviourName(entity) == "bPlayerBehaviour")
            soldiers.push_back(&entity);
    // Sorting by name makes front() the same soldier on every run. The order is lexicographic, so
    // "S10" sorts before "S2", and stable_sort keeps file order among equal names.
    std::stable_sort(soldiers.begin(), soldiers.end(),
                     [](const DataEntity* a, const DataEntity* b) { return a->name < b->name; });
    return soldiers;
}

// First entity with that name in file order, or null.
const DataEntity* Named(const DataFile& scene, const std::string& name)
{
    for (const DataEntity& entity : scene.entities)
        if (entity.name == name)
            return &entity;
    return nullptr;
}

// --- names ----------------------------------------------------------------------------------

void NamesRule(const DataFile& scene, ContentReport& report)
{
    std::map<std::string, int> count;
    for (const DataEntity& entity : scene.entities)
        ++count[entity.name];

    // The names the code finds entities by, each with who looks it up.
    std::vector<std::pair<std::string, const DataEntity*>> lookedUp = {{"Camera", nullptr}, {"PathfindingGrid", nullptr}};
    // Soldier names, every child and parent named in a Transform, and every light a door lists
    // become lookups; one name may appear many times.
    for (const DataEntity& entity : scene.entities)
    {
        if (BehaviourName(entity) == "bPlayerBehaviour")
            lookedUp.emplace_back(entity.name, nullptr);
        if (const Transform* transform = entity.Get<Transform>())
        {
            for (const std::string& child : transform->childNames)
                lookedUp.emplace_back(child, &entity);
            if (!transform->parentName.empty())
                lookedUp.emplace_back(transform->parentName, &entity);
        }
        if (BehaviourName(entity) == "bDoorBehaviour")
            for (const std::string& light : BehaviourNames(entity, "attachedLights"))
                lookedUp.emplace_back(light, &entity);
    }
    std::set<std::string> reported;
    for (const auto& [name, user] : lookedUp)
    {
        // count[name] reads 0 for a name no entity has. A missing name is reported for each user,
        // while a duplicate is reported once per scene through reported. Entries with a null user
        // ("Camera", "PathfindingGrid", the soldiers) are never reported as missing here.
        const int found = count[name];
        if (found == 0 && user != nullptr)
            report.Fault(*user, "names " + Quoted(name) + ", which no entity of the scene is called, so it is "
                                                          "silently skipped");
        else if (found > 1 && reported.insert(name).second)
            report.Fault(scene.label, "has " + std::to_string(found) + " entities named " + Quoted(name) +
                                          "; the code looks that name up and finds only one of them");
    }
}

// --- tags -----------------------------------------------------------------------------------

void WallTagsRule(const DataFile& scene, const std::string& registerTag, ContentReport& report)
{
    for (const DataEntity& entity : scene.entities)
    {
        if (entity.HasTag("WALL"))
        {
            // An empty register tag means the grid takes every entity, so walls count as
            // registered and doors are not checked.
            const bool registered = registerTag.empty() || entity.HasTag(registerTag);
            // When the register tag is itself "UNPATHABLE", the one missing tag causes both
            // effects, so this single fault names both and the check below is skipped.
            if (!entity.HasTag("UNPATHABLE"))
                report.Fault(entity, std::string("is a wall without the tag \"UNPATHABLE\": thrown explosives pass "
                                                 "through it") +
                                         (registerTag == "UNPATHABLE" ? " and paths lead through it" : ""));
            if (!registered && registerTag != "UNPATHABLE")
                report.Fault(entity, "is a wall without the path grid's tag " + Quoted(registerTag) +
                                         ", so paths lead through it");
        }
        if (entity.HasTag("DOOR") && !registerTag.empty() && !entity.HasTag(registerTag))
            report.Fault(entity, "is a door without the path grid's tag " + Quoted(registerTag) +
                                     ", so paths lead through it while it is shut");
    }
}

// --- the throwing tutorial --------------------------------------------------------

void ThrowingTutorialRule(const DataFile& scene, ContentReport& report)
{
    // Set if any bTutorialLogic entity has TutorialLevel 2; a missing value reads 0 and does not
    // match.
    bool throwing = false;
    for (const DataEntity& entity : scene.entities)
        throwing = throwing ||
                   (BehaviourName(entity) == "bTutorialLogic" && BehaviourNumber(entity, "TutorialLevel", 0.0f) == 2.0f);
    if (!throwing)
        return;
    for (const DataEntity& entity : scene.entities)
    {
        const rapidjson::Value* forbidden = BehaviourMember(entity, "NoExplosives");
        if (BehaviourName(entity) == "bGameLogic" && forbidden != nullptr && forbidden->IsTrue())
            report.Fault(entity, "forbids explosives in the throwing tutorial's level, whose steps need a throw");
        // Reads the built bPlayerBehaviour rather than the JSON; a soldier is reported when its
        // Grenades and Molotovs sum to zero.
        if (const std::shared_ptr<bPlayerBehaviour> soldier = entity.Behaviour<bPlayerBehaviour>();
            soldier && soldier->Grenades + soldier->Molotovs == 0)
            report.Fault(entity, "carries no grenade or molotov in the throwing tutorial's level, whose steps "
                                 "need a throw");
    }
}

// --- bounds ---------------------------------------------------------------------------------

void BoundsRule(const DataFile& scene, ContentReport& report)
{
    // The bounds as the camera reads them: every key optional, 0 when missing.
    const DataEntity* camera = Named(scene, "Camera");
    // Bounds apply only when the entity named "Camera" carries bCameraBehaviour; otherwise only
    // the world check runs. With all four keys missing, the bounds collapse to the point (0, 0)
    // and every collider with any extent faults.
    const bool bounded = camera != nullptr && BehaviourName(*camera) == "bCameraBehaviour";
    const float minX = bounded ? BehaviourNumber(*camera, "minX", 0.0f) : 0.0f;
    const float minY = bounded ? BehaviourNumber(*camera, "minY", 0.0f) : 0.0f;
    const float maxX = bounded ? BehaviourNumber(*camera, "maxX", 0.0f) : 0.0f;
    const float maxY = bounded ? BehaviourNumber(*camera, "maxY", 0.0f) : 0.0f;
    for (const DataEntity& entity : scene.entities)
    {
        const std::optional<Box> box = ColliderBox(entity);
        if (!box)
            continue;
        // Both checks can fire for the same entity.
        if (!box->Inside(WorldMinX, WorldMinY, WorldMaxX, WorldMaxY))
            report.Fault(entity, "has its collider at " + box->Text() +
                                     ", outside the collision world (-630, -700) to (3250, 1440)");
        if (bounded && !box->Inside(minX, minY, maxX, maxY))
            report.Fault(entity, "has its collider at " + box->Text() + ", outside the camera bounds (" +
                                     Number(minX) + ", " + Number(minY) + ") to (" + Number(maxX) + ", " +
                                     Number(maxY) + ")");
    }
}

// --- the path grid --------------------------------------------------------------------------

struct GridCells
{
    // Reference to the live grid behaviour, which must outlive this object. CellAt and Blocked
    // read its origin and occupancy map at call time, so the same GridCells sees the map GridRules
    // rebuilds after removing the doors.
    const bUniqueGrid& owner;
    int columns = 0;
    int rows = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;

    explicit GridCells(const bUniqueGrid& grid)
        : owner(grid), columns(static_cast<int>(grid.Grid->columns)), rows(static_cast<int>(grid.Grid->rows)),
          cellWidth(static_cast<float>(grid.Grid->width / grid.Grid->columns)),
          cellHeight(static_cast<float>(grid.Grid->height / grid.Grid->rows))
    {
    }
    // The cell under a point, or none outside the grid.
    std::optional<int> CellAt(const Vector2& point) const
    {
        if (cellWidth <= 0.0f || cellHeight <= 0.0f)
            return std::nullopt;
        // Row-major index. With origin (0, 0), 32-unit cells and 10 columns, the point (70, 40)
        // gives cx 2, cy 1 and cell 12. Points left of or below the origin floor to negative
        // values and fall outside.
        const float cx = std::floor((point.x - owner.Grid->originX) / cellWidth);
        const float cy = std::floor((point.y - owner.Grid->originY) / cellHeight);
        // Written as a negated conjunction, so NaN coordinates are also rejected.
        if (!(cx >= 0.0f && cy >= 0.0f && cx < static_cast<float>(columns) && cy < static_cast<float>(rows)))
            return std::nullopt;
        return static_cast<int>(cx) + columns * static_cast<int>(cy);
    }
    // Expects an index from CellAt; a '1' in the occupancy map marks a blocked cell.
    bool Blocked(int cell) const { return owner.OccupancyMap[static_cast<std::size_t>(cell)] == '1'; }
};

void SpawnRule(const DataFile& scene, const GridCells& cells, ContentReport& report)
{
    // Obstacle boxes are collected once, then tested against every destination.
    std::vector<std::pair<const DataEntity*, Box>> obstacles;
    for (const DataEntity& entity : scene.entities)
        if (IsObstacle(entity))
            if (const std::optional<Box> box = ColliderBox(entity))
                obstacles.emplace_back(&entity, *box);
    for (const DataEntity& entity : scene.entities)
    {
        if (!IsDestination(entity))
            continue;
        const Transform* transform = entity.Get<Transform>();
        if (transform == nullptr)
            continue;
        // A mover's whole body must be clear; a trigger (a pickup, a tutorial trigger laid across a
        // doorway) only its centre.
        const PhysicsCollision* collision = entity.Get<PhysicsCollision>();
        const bool mover = collision != nullptr && collision->isMovable;
        const Vector2 at = transform->position;
        // Non-movers are reduced to a point, and the strict test below ignores a point lying
        // exactly on an obstacle's edge.
        const std::optional<Box> box = mover ? ColliderBox(entity) : Box{at.x, at.y, at.x, at.y};
        for (const auto& [obstacle, obstacleBox] : obstacles)
            if (obstacle != &entity && box &&
                (mover ? box->Overlaps(obstacleBox)
                       : at.x > obstacleBox.minX && at.x < obstacleBox.maxX && at.y > obstacleBox.minY &&
                             at.y < obstacleBox.maxY))
                report.Fault(entity, "stands inside " + obstacle->Label());
        // The grid test uses the position for movers and triggers alike, on the grid as built with
        // doors shut.
        const std::optional<int> cell = cells.CellAt(transform->position);
        if (!cell)
            report.Fault(entity, "stands outside the path grid, where no path leads");
        else if (cells.Blocked(*cell))
            report.Fault(entity, "stands on a cell the path grid blocks, where no path leads");
    }
}

void ReachRule(const DataFile& scene, const GridCells& cells, ContentReport& report)
{
    // Requires at least one soldier, which LevelRules ensures by skipping scenes without soldiers.
    // The first soldier by name is the starting point.
    const std::vector<const DataEntity*> soldiers = Soldiers(scene);
    const Transform* start = soldiers.front()->Get<Transform>();
    const std::optional<int> startCell = start == nullptr ? std::nullopt : cells.CellAt(start->position);
    if (!startCell || cells.Blocked(*startCell))
        return; // the spawn rule has said why
    // Walks from the start on the current occupancy map, which GridRules has rebuilt without
    // doors. A negative Steps value is taken as no path.
    const PathMap walks(cells.owner, {start->position});
    for (const DataEntity& entity : scene.entities)
    {
        if (!IsDestination(entity))
            continue;
        const Transform* transform = entity.Get<Transform>();
        const std::optional<int> cell = transform == nullptr ? std::nullopt : cells.CellAt(transform->position);
        // Destinations outside the grid or on blocked cells are skipped here, since SpawnRule
        // already reported them.
        if (cell && !cells.Blocked(*cell) && walks.Steps(transform->position) < 0)
            report.Fault(entity, "cannot be reached on the path grid from " + Quoted(soldiers.front()->name) +
                                     ", even with every door breached");
    }
}

void GridRules(const DataFile& scene, ContentReport& report)
{
    // Also reached when no entity is named "PathfindingGrid" or that entity has no bUniqueGrid;
    // the scene gets one fault and no further grid checks.
    const DataEntity* gridEntity = Named(scene, "PathfindingGrid");
    const std::shared_ptr<bUniqueGrid> owner =
        gridEntity == nullptr ? nullptr : gridEntity->Behaviour<bUniqueGrid>();
    if (!owner)
    {
        report.Fault(scene.label, "has soldiers but no path grid (an entity \"PathfindingGrid\" with bUniqueGrid)");
        return;
    }
    // Needs only the register tag, so it runs before the grid is built.
    WallTagsRule(scene, owner->RegisterTag, report);
    // The grid as the level starts, with its doors shut: where nothing may stand.
    owner->Awake(*gridEntity->world);
    // A zero cell size stops here, so GridCells is only built with non-zero cell sizes.
    if (owner->Grid->width / owner->Grid->columns == 0 || owner->Grid->height / owner->Grid->rows == 0)
        return; // the soldiers' rules report a grid without cells
    const GridCells cells(*owner);
    SpawnRule(scene, cells, report);
    // Then every door breached: where a squad can go.
    for (const DataEntity& entity : scene.entities)
        if (BehaviourName(entity) == "bDoorBehaviour" && entity.Built())
            owner->Grid->Remove(entity.id);
    owner->BuildOccupancyMap();
    ReachRule(scene, cells, report);
}

// --- the credits ----------------------------------------------------------------------------

// The images and sounds of the first resource stage: the first 92 images and 10 sounds of the
// asset scan of the generated assets.
struct FirstStage
{
    std::set<std::string> images;
    std::set<std::string> sounds;
};

const FirstStage& FirstStageAssets()
{
    // Static initialiser, so the asset scan runs once on first use however many credits scenes are
    // checked.
    static const FirstStage stage = [] {
        FirstStage first;
        // The asset lists are read with the asset root as working directory while inRoot is in
        // scope.
        WorkingDirectory inRoot(GameContent().assetRoot);
        const std::vector<ImageRecord> images = ListResourceImages();
        // Takes the first 92 image names and 10 sound ids in the scan's order, or fewer if the
        // scan finds fewer.
        for (std::size_t i = 0; i < std::min<std::size_t>(92, images.size()); ++i)
            first.images.insert(images[i].name);
        const std::vector<SoundRecord> sounds = ListResourceSounds();
        for (std::size_t i = 0; i < std::min<std::size_t>(10, sounds.size()); ++i)
            first.sounds.insert(sounds[i].id);
        return first;
    }();
    return stage;
}

bool IsCreditsScene(const DataFile& scene)
{
    // Without a slash, find_last_of returns npos and npos + 1 wraps to 0, so the whole label is
    // used. "levels/Credits.JSON" becomes "credits.json" and matches.
    std::string name = scene.label.substr(scene.label.find_last_of('/') + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "credits.json";
}

// Every text member of a behaviour object (arrays included), where textures and sounds are named.
void BehaviourTexts(const rapidjson::Value& value, std::vector<std::string>& texts)
{
    // Recurses into arrays and object member values; member keys, numbers, booleans and nulls add
    // nothing.
    if (value.IsString())
        texts.emplace_back(value.GetString());
    else if (value.IsArray())
        for (const rapidjson::Value& element : value.GetArray())
            BehaviourTexts(element, texts);
    else if (value.IsObject())
        for (const auto& member : value.GetObject())
            BehaviourTexts(member.value, texts);
}

// The credits are entered from the main menu without a transition that loads a stage, so what
// they show and play must be in the first stage: a later image draws as nothing, a later sound
// stays silent.
void CreditsStageRule(const DataFile& scene, ContentReport& report)
{
    const FirstStage& first = FirstStageAssets();
    const ContentNames& names = report.Names();
    for (const DataEntity& entity : scene.entities)
    {
        std::vector<std::string> texts;
        // Collects the Renderer texture plus every string anywhere under Behaviour; strings that
        // are neither known texture nor sound names are ignored below.
        if (const rapidjson::Value* rendered = Json::Find(*entity.json, "Renderer"))
            if (const rapidjson::Value* texture = Json::Find(*rendered, "textureName"); texture && texture->IsString())
                texts.emplace_back(texture->GetString());
        if (const rapidjson::Value* behaviour = Json::Find(*entity.json, "Behaviour"))
            BehaviourTexts(*behaviour, texts);
        // the squad controller plays this music in the credits
        if (BehaviourName(entity) == "bGameController")
            texts.emplace_back("BGM1_true_gameBGM_");
        for (const std::string& text : texts)
        {
            // Each string is checked against both texture and sound names, so one string can raise
            // both faults.
            if (names.textures.count(text) != 0 && first.images.count(text) == 0)
                report.Fault(entity, "shows the image " + Quoted(text) +
                                         ", which loads only in a later stage; the credits load no stage of their "
                                         "own, so it draws as nothing");
            if (names.sounds.count(text) != 0 && first.sounds.count(text) == 0)
                report.Fault(entity, "plays " + Quoted(text) +
                                         ", which loads only in a later stage; the credits load no stage of their "
                                         "own, so it stays silent");
        }
    }
}

void LevelRules(ContentReport& report)
{
    for (const DataFile* scene : report.Data().Scenes())
    {
        // Runs before the soldier filter, so a credits scene without soldiers is still checked.
        if (IsCreditsScene(*scene))
            CreditsStageRule(*scene, report);
        // Scenes without soldiers get no layout checks, which also gives ReachRule a non-empty
        // soldier list.
        if (Soldiers(*scene).empty())
            continue;
        NamesRule(*scene, report);
        ThrowingTutorialRule(*scene, report);
        BoundsRule(*scene, report);
        // Runs last because it calls Awake and removes doors on the scene's grid behaviour,
        // changing its state.
        GridRules(*scene, report);
    }
}
}

void AddLevelLayoutRules(ContentCheck& check)
{
    // One data rule covers every layout check.
    check.AddDataRule(LevelRules);
}
