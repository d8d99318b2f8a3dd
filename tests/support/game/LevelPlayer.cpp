/*
 * Drives a level through scripted mouse and key input, deciding each move from what it reads in
 * the world. Reading helpers (living soldiers and zombies, positions, selection, health) feed the
 * tactics. The tactics turn decisions into input through `BringOnScreen`, which zooms out and
 * drags the view until a world point has a clickable pixel. `HuntZombies` and `ChargeIn` loop
 * until the level is won or lost, or their time runs out. Each pass rebuilds a `PathMap` of walks
 * from the squad to choose a zombie or a door. Most helpers reselect the whole squad before
 * returning, so the next order goes to everyone.
 */
#include "support/game/LevelPlayer.h"
#include "support/game/PathMap.h"

#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/core/sIdentifierSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bCameraBehaviour.h"
#include "game/flow/bDoorBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/bGameController.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// Button codes passed to `game.Drag` and `game.Press` for the left, right and middle buttons.
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;
// Clicks stay this far inside the window: the outermost pixels pan the view.
constexpr long Margin = 40;
// Move orders reach this many path cells ahead at most, so every soldier's own path search
// stays short.
constexpr int StepsPerOrder = 10;

float Distance(Vector2 a, Vector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// With DUSKVANE_PLAY_TRACE set, what the player decides as it decides it (to follow a play
// that does not end as it should).
[[gnu::format(printf, 1, 2)]] void Trace(const char* format, ...)
{
    // Output is flushed at once, so the trace lines already written survive even if the run stops
    // later.
    if (std::getenv("DUSKVANE_PLAY_TRACE") == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

// Both outcomes end play, so every loop here stops on either one.
bool Over(GameState state)
{
    return state == GameState::Win || state == GameState::Lose;
}
}

// The condition is tested before each frame and once after the last one. At most limitFrames
// frames run, and a condition already true costs no frame.
bool LevelPlayer::RunUntil(const std::function<bool()>& condition, int limitFrames)
{
    for (int frame = 0; frame < limitFrames; ++frame)
    {
        if (condition())
            return true;
        game.RunFrames(1);
    }
    return condition();
}

GameState LevelPlayer::State() const
{
    const bGameLogic* logic = GameLogicInstance();
    // None also covers the time before the level's rules exist, for example while a scene is still
    // loading.
    return logic != nullptr ? logic->CurrentState : GameState::None;
}

bool LevelPlayer::WaitUntilPlaying(int limitFrames)
{
    return RunUntil([this] { return State() == GameState::Playing; }, limitFrames);
}

int LevelPlayer::TutorialStep() const
{
    const bTutorialLogic* tutorial = TutorialLogicInstance();
    return tutorial != nullptr ? tutorial->TutorialStep : 0;
}

bool LevelPlayer::WaitForCamera(int limitFrames)
{
    return RunUntil(
        [this] {
            const auto camera = game.coordinator->GetBehaviourAs<bCameraBehaviour>(game.coordinator->CameraEntity);
            // A camera entity without a camera behaviour counts as settled.
            return camera == nullptr || (camera->MoveTimeLeft() <= 0.0f && camera->QueuedMoveCount() == 0);
        },
        limitFrames);
}

std::vector<Entity> LevelPlayer::Tagged(const std::string& tag) const
{
    Coordinator& coordinator = *game.coordinator;
    const std::set<Entity> found = coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, tag);
    // The set's ordering gives the ascending ids the callers rely on for ties.
    return {found.begin(), found.end()};
}

std::vector<Entity> LevelPlayer::Soldiers() const
{
    std::vector<Entity> living;
    for (Entity soldier : Tagged("PLAYER"))
    {
        const auto behaviour = game.coordinator->GetBehaviourAs<bPlayerBehaviour>(soldier);
        // A soldier counts as alive only when its behaviour is active, its action is not the dead
        // state and its health is above zero.
        if (behaviour != nullptr && behaviour->active && behaviour->ActionState != bPlayerBehaviour::ActionDead &&
            behaviour->CurrentHealth > 0.0f)
            living.push_back(soldier);
    }
    return living;
}

std::vector<Entity> LevelPlayer::Zombies() const
{
    std::vector<Entity> living;
    for (Entity zombie : Tagged("ENEMY"))
    {
        const auto behaviour = game.coordinator->GetBehaviourAs<bCharacterBehaviour>(zombie);
        // Zombies have no dead action state to test, so activity and health decide.
        if (behaviour != nullptr && behaviour->active && behaviour->CurrentHealth > 0.0f)
            living.push_back(zombie);
    }
    return living;
}

Vector2 LevelPlayer::PositionOf(Entity entity) const
{
    const Transform* place = game.coordinator->GetComponent<Transform>(entity);
    return place != nullptr ? place->position : Vector2{};
}

Vector2 LevelPlayer::SquadCentre() const
{
    const std::vector<Entity> soldiers = Soldiers();
    Vector2 sum;
    for (Entity soldier : soldiers)
    {
        sum.x += PositionOf(soldier).x;
        sum.y += PositionOf(soldier).y;
    }
    // With no soldiers the untouched sum is returned. For soldiers at (0,0) and (100,50) the
    // centre is (50,25).
    if (soldiers.empty())
        return sum;
    const float count = static_cast<float>(soldiers.size());
    return {sum.x / count, sum.y / count};
}

Entity LevelPlayer::NearestSoldier(Vector2 point) const
{
    Entity nearest = NO_ENTITY;
    float best = std::numeric_limits<float>::max();
    for (Entity soldier : Soldiers())
        if (const float distance = Distance(PositionOf(soldier), point); distance < best)
        {
            best = distance;
            nearest = soldier;
        }
    return nearest;
}

int LevelPlayer::NumberOf(Entity soldier) const
{
    const Identifier* identifier = game.coordinator->GetComponent<Identifier>(soldier);
    if (identifier == nullptr)
        return 0;
    for (int number = 1; number <= 4; ++number)
    {
        // Tags PLAYER1 to PLAYER4 are tried in turn.
        const std::string tag = "PLAYER" + std::to_string(number);
        for (const std::string& carried : identifier->tags)
            if (carried == tag)
                return '0' + number;
    }
    return 0;
}

bool LevelPlayer::IsSelected(Entity soldier) const
{
    const bGameController* controller = GameControllerInstance();
    if (controller == nullptr)
        return false;
    const auto found = controller->Players.find(soldier);
    // A soldier missing from the controller's map counts as not selected.
    return found != controller->Players.end() && found->second;
}

float LevelPlayer::HealthShare(Entity soldier) const
{
    const auto behaviour = game.coordinator->GetBehaviourAs<bCharacterBehaviour>(soldier);
    // A missing or non-positive maximum gives 0 rather than a division by zero. 30 of 120 gives
    // 0.25.
    if (behaviour == nullptr || behaviour->MaxHealth <= 0.0f)
        return 0.0f;
    return behaviour->CurrentHealth / behaviour->MaxHealth;
}

CursorPoint LevelPlayer::BringOnScreen(Vector2 world)
{
    Coordinator& coordinator = *game.coordinator;
    WaitForCamera();
    // The widest view first: most of the level then shows at once.
    for (int notch = 0; notch < 40 && coordinator.ViewHeight < coordinator.ZoomMax; ++notch)
    {
        // Each negative scroll notch zooms out. The 40-notch cap ends the loop if ZoomMax is never
        // reached.
        game.platform.Scroll(-1.0);
        game.RunFrames(1);
    }
    const long width = static_cast<long>(coordinator.WindowWidth);
    const long height = static_cast<long>(coordinator.WindowHeight);
    // Points inside the 40-pixel margin would pan the view instead of clicking.
    const auto onScreen = [&](const CursorPoint& p) {
        return p.x >= Margin && p.x < width - Margin && p.y >= Margin && p.y < height - Margin;
    };
    CursorPoint pixel = game.WindowPointOf(world.x, world.y);
    // The view follows a middle-button drag one world unit per pixel: drag by the point's offset
    // from the window's centre, a window's worth at most per drag.
    for (int drag = 0; drag < 6 && !onScreen(pixel); ++drag)
    {
        // World units per window pixel. For a view 1440 units high in a 720-pixel window, this is
        // 2.
        const float scale = coordinator.ViewHeight / static_cast<float>(height);
        const long worldDx = std::lround((pixel.x - width / 2) * scale);
        const long worldDy = std::lround((pixel.y - height / 2) * scale);
        // Window 1280×720, point at x 1500, scale 2: the offset is 860 pixels, or 1720 world
        // units, clamped to ±600. The drag then runs from x 940 to x 340.
        const long dx = std::clamp(worldDx, -(width / 2 - Margin), width / 2 - Margin);
        const long dy = std::clamp(worldDy, -(height / 2 - Margin), height / 2 - Margin);
        const long fromX = width / 2 + dx / 2;
        // The vertical part is mirrored because window rows run down, so the drag centres on the
        // window with both ends inside the margins.
        const long fromY = height / 2 - dy / 2;
        game.Drag(MiddleButton, fromX, fromY, fromX - dx, fromY + dy, 4);
        pixel = game.WindowPointOf(world.x, world.y);
    }
    // After six drags the pixel is returned even if it is still off screen.
    return pixel;
}

void LevelPlayer::SelectAll()
{
    game.Tap('5');
}

void LevelPlayer::SelectOne(Entity soldier)
{
    // A soldier without a PLAYERn tag has no key, and the selection is left as it was.
    if (const int key = NumberOf(soldier); key != 0)
        game.Tap(key);
}

void LevelPlayer::BoxSelect(Vector2 worldFrom, Vector2 worldTo)
{
    // Only the box's midpoint is brought on screen. The corners are converted afterwards, so a box
    // wider than the view will have corners off screen.
    BringOnScreen({(worldFrom.x + worldTo.x) * 0.5f, (worldFrom.y + worldTo.y) * 0.5f});
    const CursorPoint from = game.WindowPointOf(worldFrom.x, worldFrom.y);
    const CursorPoint to = game.WindowPointOf(worldTo.x, worldTo.y);
    game.Drag(LeftButton, from.x, from.y, to.x, to.y, 8);
}

void LevelPlayer::MoveTo(Vector2 world)
{
    const CursorPoint pixel = BringOnScreen(world);
    game.RightClick(pixel.x, pixel.y);
}

void LevelPlayer::Face(Vector2 direction)
{
    // The squad centre is brought on screen even when the direction turns out to be zero and
    // nothing is dragged.
    const CursorPoint centre = BringOnScreen(SquadCentre());
    const float length = std::hypot(direction.x, direction.y);
    if (length == 0.0f)
        return;
    // Window pixels run down where the world runs up.
    const long toX = centre.x + std::lround(direction.x / length * 200.0f);
    const long toY = centre.y - std::lround(direction.y / length * 200.0f);
    game.Drag(RightButton, centre.x, centre.y, toX, toY, 10);
}

void LevelPlayer::Key(int virtualKey)
{
    game.Tap(virtualKey);
}

void LevelPlayer::AimThrow(int key, Vector2 target)
{
    const CursorPoint pixel = BringOnScreen(target);
    // The cursor is placed before the key, so aiming starts at the target.
    game.MoveCursor(pixel.x, pixel.y);
    game.Tap(key);
    // Aiming pans the view to the thrower, which moves the world under a still cursor: once the
    // view rests, the player points at the target again.
    WaitForCamera();
    const CursorPoint again = game.WindowPointOf(target.x, target.y);
    game.MoveCursor(again.x, again.y);
    // The cursor rests on the target for ten frames before the caller releases the throw.
    game.RunFrames(10);
    Trace("aim at %6.0f %6.0f (pixel %ld %ld) from the squad at %6.0f %6.0f\n", target.x, target.y, again.x,
          again.y, SquadCentre().x, SquadCentre().y);
}

void LevelPlayer::ReleaseThrow()
{
    // A left press releases the aimed throw. The two frames let it take effect.
    game.Press(LeftButton);
    game.RunFrames(2);
}

bool LevelPlayer::WalkTo(Vector2 world, float radius, int limitFrames)
{
    MoveTo(world);
    // The walkers are the soldiers selected when the order went out. Soldiers that die later are
    // ignored by `arrived`.
    std::vector<Entity> walkers;
    for (Entity soldier : Soldiers())
        if (IsSelected(soldier))
            walkers.push_back(soldier);
    // Every walker still alive stands within the radius.
    const auto arrived = [&] {
        const std::vector<Entity> living = Soldiers();
        for (Entity soldier : walkers)
            if (std::count(living.begin(), living.end(), soldier) != 0 && Distance(PositionOf(soldier), world) > radius)
                return false;
        return true;
    };
    Vector2 last = SquadCentre();
    int still = 0;
    // The squad is checked every 20 frames. `still` counts the frames in which the centre moved
    // less than 4 units per check.
    for (int frame = 0; frame < limitFrames; frame += 20)
    {
        if (Over(State()) || arrived())
            return arrived();
        game.RunFrames(20);
        const Vector2 now = SquadCentre();
        // Three quiet checks in a row (60 frames) end the walk. Any larger move resets the count
        // to 0.
        still = Distance(now, last) < 4.0f ? still + 20 : 0;
        last = now;
        // Stopped short (a wall, a closed door, a fight): the order is spent.
        if (still >= 60)
            return arrived();
    }
    return arrived();
}

void LevelPlayer::LookAfterSquad()
{
    bool reload = false;
    Entity hurt = NO_ENTITY;
    // Only the first soldier found under half health with a health pack is healed, which is the
    // lowest id.
    for (Entity soldier : Soldiers())
    {
        const auto behaviour = game.coordinator->GetBehaviourAs<bPlayerBehaviour>(soldier);
        // A reload is wanted when a clip is empty, ammunition remains and the soldier is not
        // already reloading.
        if (behaviour->ClipRounds == 0 && behaviour->AmmoTotal > 0 &&
            behaviour->ActionState != bPlayerBehaviour::ActionReloading &&
            behaviour->ActionState != bPlayerBehaviour::ActionReloadingMoving)
            reload = true;
        if (hurt == NO_ENTITY && HealthShare(soldier) < 0.5f && behaviour->HealthPacks > 0)
            hurt = soldier;
    }
    // Everyone is selected before R, so one key press reloads every soldier.
    SelectAll();
    if (reload)
        Key('R');
    if (hurt != NO_ENTITY)
    {
        // The hurt soldier alone is selected for E, and the whole squad is reselected afterwards.
        SelectOne(hurt);
        Key('E');
        SelectAll();
    }
}

void LevelPlayer::BreachDoor(Entity door)
{
    const bUniqueGrid* grid = PathGrid();
    if (grid == nullptr)
        return;
    const Vector2 place = PositionOf(door);
    const auto behaviour = game.coordinator->GetBehaviourAs<bDoorBehaviour>(door);
    // Doors without a positive trigger range are approached to within 100 units.
    const float reach = behaviour != nullptr && behaviour->TriggerRange > 0.0f ? behaviour->TriggerRange : 100.0f;
    // The squad walks up to the door's near side a stretch at a time; the soldier nearest to the
    // door kicks it in once it is inside its reach.
    for (int leg = 0; leg < 12 && game.coordinator->IsAlive(door) && !Over(State()); ++leg)
    {
        // The walks are rebuilt on every leg because the soldiers have moved since the last one.
        const PathMap walks = WalksFromSquad(*grid);
        const int steps = walks.Steps(place);
        // A door no walk reaches ends the attempt.
        if (steps < 0)
            break;
        const Vector2 nearSide = walks.NearSide(place);
        const Entity kicker = NearestSoldier(nearSide);
        if (kicker == NO_ENTITY)
            break;
        Trace("  breach door %u at %.0f %.0f (%d steps): kicker at %.0f %.0f, near side %.0f %.0f\n", door, place.x,
              place.y, steps, PositionOf(kicker).x, PositionOf(kicker).y, nearSide.x, nearSide.y);
        // The kick is tried from where the soldier stands when the door is within reach. Thirty
        // frames give the door time to go.
        if (Distance(PositionOf(kicker), place) < reach)
        {
            SelectOne(kicker);
            Key('F');
            game.RunFrames(30);
            if (!game.coordinator->IsAlive(door))
                break;
        }
        SelectAll();
        // The squad goes at most 10 cells toward the door per order, and to the near side itself
        // once it is closer. Each walk has a 40-unit radius and a 300-frame limit.
        WalkTo(steps > StepsPerOrder ? walks.Toward(place, StepsPerOrder) : nearSide, 40.0f, 300);
    }
    // The squad is left fully selected whether or not the door fell.
    SelectAll();
}

namespace
{
// Zombies closer than this count as neighbours, forming a pack.
constexpr float PackRadius = 160.0f;
// The throw's range. Throws are only aimed at up to 40 units less, at 560.
constexpr float ThrowReach = 600.0f;

int Neighbours(const LevelPlayer& player, const std::vector<Entity>& zombies, Entity zombie)
{
    int count = 0;
    for (Entity other : zombies)
        count += other != zombie && Distance(player.PositionOf(other), player.PositionOf(zombie)) < PackRadius;
    return count;
}
}

Vector2 LevelPlayer::NearestPack() const
{
    const std::vector<Entity> zombies = Zombies();
    const Vector2 squad = SquadCentre();
    Entity best = NO_ENTITY;
    bool bestIsPack = false;
    for (Entity zombie : zombies)
    {
        const bool pack = Neighbours(*this, zombies, zombie) >= 2;
        // A zombie with two or more neighbours always wins over one without. Between two of the
        // same kind, the one nearer the squad centre wins.
        if (best == NO_ENTITY || (pack && !bestIsPack) ||
            (pack == bestIsPack && Distance(PositionOf(zombie), squad) < Distance(PositionOf(best), squad)))
        {
            best = zombie;
            bestIsPack = pack;
        }
    }
    // With no zombies left, the squad's own centre is returned.
    return best == NO_ENTITY ? squad : PositionOf(best);
}

Vector2 LevelPlayer::ZombieCentre() const
{
    const std::vector<Entity> zombies = Zombies();
    Vector2 sum;
    for (Entity zombie : zombies)
    {
        sum.x += PositionOf(zombie).x;
        sum.y += PositionOf(zombie).y;
    }
    // With no zombies, the squad centre is returned instead of an empty mean.
    if (zombies.empty())
        return SquadCentre();
    const float count = static_cast<float>(zombies.size());
    return {sum.x / count, sum.y / count};
}

bool LevelPlayer::ThrowAtAPack()
{
    const std::vector<Entity> zombies = Zombies();
    const std::vector<Entity> soldiers = Soldiers();
    const bUniqueGrid* grid = PathGrid();
    if (grid == nullptr)
        return false;
    // No start points are given: this map is used only for its straight-line check over the cells.
    const PathMap cells(*grid, {});
    for (Entity zombie : zombies)
    {
        if (Neighbours(*this, zombies, zombie) < 2)
            continue;
        const Vector2 pack = PositionOf(zombie);
        bool clear = true;
        for (Entity soldier : soldiers)
            clear = clear && Distance(PositionOf(soldier), pack) > 250.0f;
        if (!clear)
            continue;
        for (Entity soldier : soldiers)
        {
            const auto behaviour = game.coordinator->GetBehaviourAs<bPlayerBehaviour>(soldier);
            // The thrower must be within 560 units, have a clear line over free cells and carry
            // something to throw.
            if (Distance(PositionOf(soldier), pack) > ThrowReach - 40.0f ||
                !cells.ClearLine(PositionOf(soldier), pack) ||
                (behaviour->Grenades == 0 && behaviour->Molotovs == 0 && !behaviour->InfiniteExplosives))
                continue;
            // The count before the throw tells whether a throw left the hand.
            const int carried = behaviour->Grenades + behaviour->Molotovs;
            SelectOne(soldier);
            // A grenade (Q) is used when the soldier has one or unlimited explosives; otherwise a
            // molotov (W).
            AimThrow(behaviour->Grenades > 0 || behaviour->InfiniteExplosives ? 'Q' : 'W', pack);
            ReleaseThrow();
            game.RunFrames(30);
            SelectAll();
            // A throw that did not leave the hand (the soldier busy, the click taken by the
            // interface) is not tried again and again: the hunt goes on.
            return behaviour->InfiniteExplosives || behaviour->Grenades + behaviour->Molotovs < carried;
        }
    }
    return false;
}

const bUniqueGrid* LevelPlayer::PathGrid() const
{
    const std::vector<Entity> grids = Tagged("GRID");
    // The first entity tagged GRID, which is the lowest id, supplies the grid.
    return grids.empty() ? nullptr : game.coordinator->GetBehaviourAs<bUniqueGrid>(grids.front()).get();
}

PathMap LevelPlayer::WalksFromSquad(const bUniqueGrid& grid) const
{
    std::vector<Vector2> from;
    for (Entity soldier : Soldiers())
        from.push_back(PositionOf(soldier));
    return PathMap(grid, from);
}

Entity LevelPlayer::NearestByWalk(const PathMap& walks, const std::vector<Entity>& among, int& steps) const
{
    Entity nearest = NO_ENTITY;
    steps = -1;
    for (Entity entity : among)
        if (const int s = walks.Steps(PositionOf(entity)); s >= 0 && (nearest == NO_ENTITY || s < steps))
        {
            nearest = entity;
            steps = s;
        }
    return nearest;
}

GameState LevelPlayer::HuntZombies(int limitFrames, const std::function<bool()>& stopWhen, bool throwing)
{
    // Within this many steps the rifles do the work: the squad holds there and fires.
    constexpr int FiringSteps = 3;
    // The limit is measured in platform time, so frames run inside `WalkTo`, `BreachDoor` and
    // throws count toward it. For example, 600 frames is 600 times `FrameSeconds` of time.
    const double start = game.platform.Time();
    const double limit = limitFrames * ScriptedPlatform::FrameSeconds;
    Entity lastTarget = NO_ENTITY;
    int lastSteps = -1;
    int stalled = 0;
    while (!Over(State()) && game.platform.Time() - start < limit && !(stopWhen && stopWhen()))
    {
        LookAfterSquad();
        // After a throw that went off, the world is read again before the next move.
        if (throwing && ThrowAtAPack())
            continue;
        const std::vector<Entity> zombies = Zombies();
        const bUniqueGrid* grid = PathGrid();
        // With nothing to hunt, no soldier or no grid, the game just runs and looks again.
        if (zombies.empty() || Soldiers().empty() || grid == nullptr)
        {
            game.RunFrames(30);
            continue;
        }
        const PathMap walks = WalksFromSquad(*grid);
        int steps = -1;
        const Entity target = NearestByWalk(walks, zombies, steps);
        Trace("%7.1f s  squad %zu at %6.0f %6.0f  zombies %2zu, nearest %d steps away\n", game.platform.Time() - start,
              Soldiers().size(), SquadCentre().x, SquadCentre().y, zombies.size(), steps);
        if (target == NO_ENTITY)
        {
            // Every zombie left is behind a closed door: the nearest door the squad can walk up to.
            int doorSteps = -1;
            const Entity door = NearestByWalk(walks, Tagged("DOOR"), doorSteps);
            if (door != NO_ENTITY)
                BreachDoor(door);
            else
                game.RunFrames(60);
            continue;
        }
        // The stall count rises while the same target stays as many steps away or more. It resets
        // when the target changes or comes closer.
        stalled = target == lastTarget && steps >= lastSteps ? stalled + 1 : 0;
        lastTarget = target;
        lastSteps = steps;
        const Vector2 place = PositionOf(target);
        // The squad is sent to within 3 steps of the target, 10 cells per order at most. Within
        // firing range it holds for 60 frames. After three stalls it closes right up.
        if (steps > FiringSteps && stalled < 3)
            WalkTo(walks.Toward(place, std::min(steps - FiringSteps, StepsPerOrder)), 100.0f, 240);
        else if (stalled < 3)
            game.RunFrames(60);
        else
        {
            // It does not come and does not fall (out of sight behind a corner, or the squad
            // held up): right up to it.
            WalkTo(place, 60.0f, 240);
            // Six stalls also breach the nearest reachable door and start the count again.
            if (stalled >= 6)
            {
                int doorSteps = -1;
                if (const Entity door = NearestByWalk(walks, Tagged("DOOR"), doorSteps); door != NO_ENTITY)
                    BreachDoor(door);
                stalled = 0;
            }
        }
    }
    return State();
}

GameState LevelPlayer::ChargeIn(int limitFrames)
{
    const double start = game.platform.Time();
    const double limit = limitFrames * ScriptedPlatform::FrameSeconds;
    // The same platform-time limit as `HuntZombies` applies here.
    while (!Over(State()) && game.platform.Time() - start < limit)
    {
        const std::vector<Entity> zombies = Zombies();
        const bUniqueGrid* grid = PathGrid();
        if (zombies.empty() || Soldiers().empty() || grid == nullptr)
        {
            game.RunFrames(30);
            continue;
        }
        const PathMap walks = WalksFromSquad(*grid);
        // The biggest pack that can be walked to.
        Entity target = NO_ENTITY;
        int most = -1;
        for (Entity zombie : zombies)
            if (const int near = Neighbours(*this, zombies, zombie);
                walks.Steps(PositionOf(zombie)) >= 0 && near > most)
            {
                target = zombie;
                most = near;
            }
        SelectAll();
        if (target == NO_ENTITY)
        {
            int doorSteps = -1;
            if (const Entity door = NearestByWalk(walks, Tagged("DOOR"), doorSteps); door != NO_ENTITY)
                BreachDoor(door);
            else
                game.RunFrames(60);
            continue;
        }
        Trace("%7.1f s  charging: squad %zu at %6.0f %6.0f  zombies %2zu, a pack of %d\n", game.platform.Time() - start,
              Soldiers().size(), SquadCentre().x, SquadCentre().y, zombies.size(), most + 1);
        // A new order every third of a second: the soldiers keep walking instead of stopping to
        // shoot.
        MoveTo(walks.Toward(PositionOf(target), StepsPerOrder));
        // Twenty frames pass between orders, the third of a second stated above.
        game.RunFrames(20);
    }
    return State();
}
