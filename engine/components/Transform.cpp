/*
 * Loads, saves and edits an entity's position, scale and rotation, and carries changes down a
 * hierarchy of child transforms named in childNames. Children are found by name through the
 * identifier system. Each recursive setter starts a Visited set holding the transform itself and
 * shares it down the walk, so a transform reached twice, or through a name cycle, is handled once.
 * Position and scale pass on the parent's change as a difference, rotation as an angle difference,
 * and direction as the same absolute direction.
 */
#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/core/sIdentifierSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace
{
// Rotations above RotationLimit are clamped on load and wrapped on set; the comparisons are done
// in double because the float constant lies just below it.
constexpr double RotationLimit = 6.28319;
constexpr float RotationLimitFloat = 6.28319f; // 6.2831898
constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double RadiansToDegrees = 57.29577951308232;
constexpr double TwoPi = 6.283185307179586;
}

Matrix3 Transform::ZeroMatrix()
{
    // Every entry of m is zeroed explicitly, whatever Matrix3's constructor leaves in it.
    Matrix3 zero;
    std::fill(std::begin(zero.m), std::end(zero.m), 0.0f);
    return zero;
}

void Transform::Deserialize(const rapidjson::Value& object)
{
    position.y = Json::Float(object, "yPos");
    position.x = Json::Float(object, "xPos");
    scale.y = Json::Float(object, "yScale");
    scale.x = Json::Float(object, "xScale");
    // Clamped in double first: a huge angle must not be narrowed to float beyond its range.
    const double radians = Json::Double(object, "rot") * DegreesToRadians;
    // Negative angles load as 0 rather than wrapping, and angles beyond the limit load as the
    // limit. Example: rot 400 degrees is about 6.98 radians and loads as 6.2831898.
    rotation = radians > RotationLimit ? RotationLimitFloat : radians < 0.0 ? 0.0f : static_cast<float>(radians);
    // Narrowing to float can round a value just under the double limit up past it, and that case
    // is pulled back to the float limit.
    if (static_cast<double>(rotation) > RotationLimit)
        rotation = RotationLimitFloat;
    // previousPosition is set to the loaded position, so the two agree right after loading.
    previousPosition = position;
    // Without a ParentID key the earlier parentName is kept, because the component is not reset
    // before reading.
    if (Json::Find(object, "ParentID") != nullptr)
        parentName = Json::String(object, "ParentID");
    if (const rapidjson::Value* children = Json::OptionalArray(object, "Children"))
        for (const rapidjson::Value& child : children->GetArray())
        {
            std::string name = Json::AsString(child, "Children");
            // Duplicate child names are dropped, and names already in childNames stay, because the
            // list is not cleared.
            if (std::find(childNames.begin(), childNames.end(), name) == childNames.end())
                childNames.push_back(std::move(name));
        }
}

void Transform::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("xPos", static_cast<double>(position.x), allocator);
    object.AddMember("yPos", static_cast<double>(position.y), allocator);
    object.AddMember("xScale", static_cast<double>(scale.x), allocator);
    object.AddMember("yScale", static_cast<double>(scale.y), allocator);
    // The degrees are rounded through float before being written as a double.
    object.AddMember("rot", static_cast<double>(static_cast<float>(rotation * RadiansToDegrees)), allocator);
    // ParentID is always written, empty when there is no parent; Children is written only when the
    // list is non-empty.
    object.AddMember("ParentID", rapidjson::Value(parentName.c_str(), allocator), allocator);
    if (childNames.empty())
        return;
    rapidjson::Value children(rapidjson::kArrayType);
    for (const std::string& name : childNames)
        children.PushBack(rapidjson::Value(name.c_str(), allocator), allocator);
    object.AddMember("Children", children, allocator);
}

std::vector<Transform*> Transform::Children(Coordinator& coordinator, Visited& visited)
{
    std::vector<Transform*> children;
    const sIdentifierSystem* names = coordinator.GetSystem<sIdentifierSystem>();
    for (const std::string& name : childNames)
    {
        // A name that resolves to no entity, or to one without a Transform, is skipped. So is a
        // transform already in visited, which stops name cycles and repeat visits.
        const auto [found, entity] = names->FindEntityByName(coordinator, name);
        if (!found)
            continue;
        Transform* child = coordinator.GetComponent<Transform>(entity);
        if (child != nullptr && visited.insert(child).second)
            children.push_back(child);
    }
    return children;
}

void Transform::SetPosition(const Vector2& p, Coordinator& coordinator)
{
    Visited visited{this};
    SetPositionWalk(p, coordinator, visited);
}

void Transform::SetPositionWalk(const Vector2& p, Coordinator& coordinator, Visited& visited)
{
    // Children move first, while position still holds the old value, so each keeps its offset from
    // the parent. Example: a parent at (10, 0) moved to (20, 0) takes a child at (15, 0) to (25,
    // 0).
    for (Transform* child : Children(coordinator, visited))
        child->SetPositionWalk({child->position.x - position.x + p.x, child->position.y - position.y + p.y},
                               coordinator, visited);
    position = p;
}

void Transform::SetScale(const Vector2& s, Coordinator& coordinator)
{
    Visited visited{this};
    SetScaleWalk(s, coordinator, visited);
}

void Transform::SetScaleWalk(const Vector2& s, Coordinator& coordinator, Visited& visited)
{
    // Scale is passed on additively: a parent going from 2 to 4 takes a child at 3 to 5, not 6.
    for (Transform* child : Children(coordinator, visited))
        child->SetScaleWalk({child->scale.x - scale.x + s.x, child->scale.y - scale.y + s.y}, coordinator, visited);
    scale = s;
}

void Transform::SetRotation(float r, Coordinator& coordinator)
{
    Visited visited{this};
    SetRotationWalk(r, coordinator, visited);
}

void Transform::SetRotationWalk(float r, Coordinator& coordinator, Visited& visited)
{
    // Children get the parent's delta computed from r before r is wrapped, so they receive an
    // unwrapped angle and wrap it themselves.
    for (Transform* child : Children(coordinator, visited))
        child->SetRotationWalk(child->rotation - rotation + r, coordinator, visited);
    // Angles too large for the stepwise wrap to finish (or infinite) are reduced first.
    if (!std::isfinite(r))
        r = 0.0f;
    else if (r > 1.0e6f)
        r = std::fmod(r, RotationLimitFloat);
    // The wrap only subtracts, so negative angles are kept. Example: 7 becomes about 0.7168.
    while (static_cast<double>(r) > RotationLimit)
        r = r - RotationLimitFloat;
    rotation = r;
}

void Transform::SetRotationFromDirection(const Vector2& d)
{
    const double x = d.x;
    const double y = d.y;
    const double length = std::sqrt(x * x + y * y);
    // A zero (or non-finite) direction has no angle; the rotation stays as it is.
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    // acos of the normalised x gives 0 to pi, and a negative y mirrors that to 2pi minus it, so
    // the result lies in [0, 2pi). Example: (0, -1) gives pi/2, then 3pi/2.
    const double angle = std::acos(x / length);
    rotation = static_cast<float>(d.y < 0.0f ? TwoPi - angle : angle);
}

void Transform::SetRotationFromDirectionRecursive(const Vector2& d, Coordinator& coordinator)
{
    Visited visited{this};
    SetDirectionWalk(d, coordinator, visited);
}

void Transform::SetDirectionWalk(const Vector2& d, Coordinator& coordinator, Visited& visited)
{
    // Every descendant gets the same absolute direction, not an offset from its parent.
    for (Transform* child : Children(coordinator, visited))
        child->SetDirectionWalk(d, coordinator, visited);
    SetRotationFromDirection(d);
}

std::vector<std::string> Transform::GetAllChildren(Coordinator& coordinator)
{
    Visited visited{this};
    std::vector<std::string> names;
    CollectChildren(coordinator, visited, names);
    return names;
}

// Names come depth first in childNames order, each one followed by its own descendants. Unresolved
// names and revisited transforms are left out together with their subtrees.
void Transform::CollectChildren(Coordinator& coordinator, Visited& visited, std::vector<std::string>& out)
{
    const sIdentifierSystem* names = coordinator.GetSystem<sIdentifierSystem>();
    for (const std::string& name : childNames)
    {
        const auto [found, entity] = names->FindEntityByName(coordinator, name);
        Transform* child = found ? coordinator.GetComponent<Transform>(entity) : nullptr;
        if (child == nullptr || !visited.insert(child).second)
            continue;
        out.push_back(name);
        child->CollectChildren(coordinator, visited, out);
    }
}

void Transform::Inspect()
{
    if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    ImGui::Text("Position");
    // These bounds limit only what dragging can reach, and rotation has no widget here.
    ImGui::DragFloat("##X Pos", &position.x, 1.0f, -1000.0f, 4000.0f);
    ImGui::DragFloat("##Y Pos", &position.y, 1.0f, -1000.0f, 3000.0f);
    ImGui::Text("Scale");
    ImGui::DragFloat("##X Scale_T", &scale.x, 1.0f, -1000.0f, 3000.0f);
    ImGui::DragFloat("##Y Scale_T", &scale.y, 1.0f, -1000.0f, 3000.0f);
    ImGui::Text("Parent Name: %s", parentName.c_str());
}
