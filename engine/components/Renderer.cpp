/*
 * Reads, writes and edits a Renderer's settings. Deserialize resets every field and then loads the
 * JSON keys, Serialize writes the stored settings back under the same keys, and Inspect exposes
 * some of them as ImGui widgets.
 */
#include "engine/components/Renderer.h"
#include "engine/core/Json.h"

#include <imgui.h>
#include <imgui_stdlib.h>

void Renderer::Deserialize(const rapidjson::Value& object)
{
    *this = Renderer{};
    shaderName = Json::String(object, "shaderName");
    modelID = Json::Int(object, "modelID");
    // The renderer indexes its mesh table with this.
    if (modelID < 0 || modelID >= MeshCount)
        Json::Error("modelID", "is out of range 0 to 8");
    textureName = Json::String(object, "textureName");
    layer = Json::Float(object, "layer");
    // Because the object was reset first, each absent optional key takes the default value, not
    // what the renderer held before.
    fillPercent = Json::Float(object, "fillPercent", fillPercent);
    opacity = Json::Float(object, "opacity", opacity);
    // The tint channels come as a group: tintR brings tintG and tintB as required keys, and each
    // value also becomes the baseTint channel.
    if (Json::Find(object, "tintR") != nullptr)
    {
        tint[0] = baseTint[0] = Json::Float(object, "tintR");
        tint[1] = baseTint[1] = Json::Float(object, "tintG");
        tint[2] = baseTint[2] = Json::Float(object, "tintB");
    }
    lightingFactor = Json::Float(object, "lightingFactor", lightingFactor);
    ignoreLighting = Json::Bool(object, "ignoreLighting", ignoreLighting);
    scaleX = Json::Float(object, "scaleX", scaleX);
    scaleY = Json::Float(object, "scaleY", scaleY);
    tileMode = Json::Bool(object, "tileMode", tileMode);
    tileSizeX = Json::Float(object, "tileSizeX", tileSizeX);
    tileSizeY = Json::Float(object, "tileSizeY", tileSizeY);
}

void Renderer::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    // Every float is widened to double for its JSON number, and that widening is exact.
    auto number = [&](const char* key, float value) {
        object.AddMember(rapidjson::StringRef(key), static_cast<double>(value), allocator);
    };
    // Strings are copied into the allocator, so the document does not depend on the renderer's own
    // strings.
    object.AddMember("shaderName", rapidjson::Value(shaderName.c_str(), allocator), allocator);
    object.AddMember("modelID", modelID, allocator);
    object.AddMember("textureName", rapidjson::Value(textureName.c_str(), allocator), allocator);
    number("layer", layer);
    number("fillPercent", fillPercent);
    number("opacity", opacity);
    // The current tint is written, not baseTint, and reading it back sets both to that value.
    number("tintR", tint[0]);
    number("tintG", tint[1]);
    number("tintB", tint[2]);
    number("lightingFactor", lightingFactor);
    object.AddMember("ignoreLighting", ignoreLighting, allocator);
    number("scaleX", scaleX);
    number("scaleY", scaleY);
    object.AddMember("tileMode", tileMode, allocator);
    // Derived fields (renderKind, textureSize, animated, renderKindAssigned) and the flash state
    // are not written.
    number("tileSizeX", tileSizeX);
    number("tileSizeY", tileSizeY);
}

void Renderer::Inspect()
{
    if (!ImGui::CollapsingHeader("Renderer", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    // The combo indexes this table with modelID, so it holds exactly MeshCount names, and only the
    // 0 to 8 range that Deserialize accepts can be picked.
    static const char* const meshes[MeshCount] = {"Triangle",        "Square",           "Circle",
                                                  "Debug Square",    "Debug Circle",     "Velocity Vector",
                                                  "Translation Axis", "Rotation Axis",   "Scale Axis"};
    ImGui::InputText("Shader Name", &shaderName);
    ImGui::Combo("Model ID", &modelID, meshes, MeshCount);
    ImGui::InputText("Texture Name:", &textureName);
    // Equal minimum and maximum of zero leave the layer drag unbounded.
    ImGui::DragFloat("Layer", &layer, 1.0f, 0.0f, 0.0f, "%.2f");
    // Dragging keeps the fill between 0 and 100.
    ImGui::DragFloat("Fill %", &fillPercent, 1.0f, 0.0f, 100.0f, "%.1f");
    ImGui::DragFloat("Lighting Factor (0.0~1.0)", &lightingFactor, 0.01f, 0.0f, 1.0f, "%.1f");
    ImGui::Checkbox("Ignore Lighting", &ignoreLighting);
    ImGui::Checkbox("Tile Mode", &tileMode);
    ImGui::DragFloat("Scale X", &scaleX, 5.0f, 0.0f, 3000.0f);
    ImGui::DragFloat("Scale Y", &scaleY, 5.0f, 0.0f, 3000.0f);
}
