#include "engine/core/Coordinator.h"
#include "engine/core/Assert.h"
#include "engine/core/IInspector.h"
#include "engine/core/LoadingPlace.h"
#include "engine/core/NoGame.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/os/seam/Platform.h"

#include <utility>

// The Coordinator's entity, component, system and behaviour bookkeeping. Its making and ending,
// its frame and scene swaps and the destruction of entities drive every folder of the engine and
// are defined with start-up (engine/startup/CoordinatorLifeCycle.cpp).

// What the box says below "eID is out of range": the limit, and what was being made when it was
// reached (the scene loading, the prefab asked for, the scene in play).
static std::string EntityLimitDetail(const std::string& currentScene)
{
    const std::string where = LoadingPlace::WhereLoadingNow();
    const bool sceneLoading = where.rfind("the scene ", 0) == 0;
    std::string detail = "The game holds at most " + std::to_string(MAX_ENTITIES) + " entities at once, and all were in use";
    if (!where.empty())
        detail += " while loading " + where;
    if (!sceneLoading && !currentScene.empty())
        detail += (where.empty() ? " in the scene " : ", in the scene ") + currentScene;
    detail += ".";
    if (sceneLoading)
        detail += "\nA scene's entities, its cursor and what its behaviours make while it loads count together.";
    return detail;
}

Entity Coordinator::CreateEntity()
{
    if (EntityManager.LivingCount() >= MAX_ENTITIES)
        Assert("eID is out of range", EntityLimitDetail(CurrentScene));
    const Entity entity = EntityManager.CreateEntity();
    alive.set(entity);
    EntityOrigins[entity].clear();
    return entity;
}

void Coordinator::DestroyEntity(Entity entity)
{
    if (!IsAlive(entity) || queued.test(entity))
        return;
    queued.set(entity);
    PendingDestroy.push_back(entity);
}

ISerializable* Coordinator::AddComponentByName(const std::string& typeName, Entity entity)
{
    const ComponentType type = ComponentManager.GetComponentType(typeName);
    Signatures.at(entity).set(type);
    cComponentContainerBase* container = ComponentManager.FindContainer(typeName);
    AssertFail(container == nullptr, "NO SUCH COMPONENT FOUND IN ENGINE");
    return container->AddComponent(entity);
}

void Coordinator::AddEntityToSystemByName(Entity entity, const std::string& typeName)
{
    const Signature required = SystemManager.GetSignatureByName(typeName);
    if ((Signatures.at(entity) & required) == required)
        SystemManager.AddEntityToSystemByName(entity, typeName);
    else
        Log("Failed registration for " + typeName + " by " + std::to_string(entity));
}

std::vector<std::string> Coordinator::GetSystemsOfEntity(Entity entity) const
{
    std::vector<std::string> names;
    SystemManager.ForEachSystem([&](const std::string& name, const sSystemBase& system) {
        if (system.entities.count(entity) != 0)
            names.push_back(name);
    });
    return names;
}

std::vector<IInspector*> Coordinator::GetInspectables(Entity entity)
{
    std::vector<IInspector*> inspectors;
    ComponentManager.ForEachContainer([&](const std::string&, cComponentContainerBase& container) {
        if (container.Has(entity))
            inspectors.push_back(container.GetInspector(entity));
    });
    std::shared_ptr<IBehaviour> behaviour;
    if (sBehaviourSystem* behaviours = FindBehaviourSystem(); behaviours && behaviours->GetBehaviour(entity, behaviour))
        if (auto* inspector = dynamic_cast<IInspector*>(behaviour.get()))
            inspectors.push_back(inspector);
    return inspectors;
}

sBehaviourSystem* Coordinator::FindBehaviourSystem()
{
    if (BehaviourSystem == nullptr)
        BehaviourSystem = dynamic_cast<sBehaviourSystem*>(SystemManager.FindSystemByName(TypeName<sBehaviourSystem>()));
    return BehaviourSystem;
}

void Coordinator::ResolveBehaviourSystem()
{
    AssertFail(FindBehaviourSystem() == nullptr, "BEHAVIOUR SYSTEM NOT REGISTERED");
}

bool Coordinator::GetBehaviour(Entity entity, std::shared_ptr<IBehaviour>& out)
{
    if (BehaviourSystem == nullptr)
        ResolveBehaviourSystem();
    return BehaviourSystem->GetBehaviour(entity, out);
}

void Coordinator::MeasureScreen()
{
    int width = 0;
    int height = 0;
    const bool measured = CurrentPlatform().FramebufferSize(width, height) && width > 0 && height > 0;
    if (!measured)
    {
        width = Screen.measured ? Screen.framebufferWidth : WindowWidth;
        height = Screen.measured ? Screen.framebufferHeight : WindowHeight;
    }
    // A level shows more of its world on a wider screen; every other scene is a 16:9 picture.
    const bool fills = Game().LevelLoaded();
    Screen = fills ? FillFramebuffer(width, height) : FitReferencePicture(width, height);
    Screen.measured = measured || Screen.measured;
    WindowWidth = Screen.framebufferWidth;
    WindowHeight = Screen.framebufferHeight;
    AspectRatio = Screen.Aspect();
}

std::uint64_t Coordinator::PressDrops() const
{
    return CurrentPlatform().PressDrops();
}

int Coordinator::GetKeyState(int keyCode) const
{
    // States made before a drop would have a press act again after it.
    if (KeyStatesDrops != PressDrops())
        return 0;
    auto it = KeyStates.find(keyCode);
    if (it == KeyStates.end())
        return 0;
    const int bits = it->second;
    if (bits & 2)
        return 1;
    if (bits & 4)
        return 2;
    if (bits & 8)
        return 3;
    if (bits & 16)
        return 4;
    return 0;
}

void Coordinator::UseGame(std::unique_ptr<IGameServices> services)
{
    game = std::move(services);
}

IGameServices& Coordinator::Game() const
{
    // It answers from no state of its own, so every coordinator without a game shares it.
    static NoGame noGame;
    return game != nullptr ? *game : noGame;
}
