/*
 * Reads, writes and edits an entity's name and tags. Deserialize takes the name from "type" and
 * splits "tags" into the list, Serialize writes them back with the tags joined, and Inspect draws
 * an editable field for each.
 */
#include "engine/core/Identifier.h"
#include "engine/core/CommaList.h"
#include "engine/core/Json.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

void Identifier::Deserialize(const rapidjson::Value& object)
{
    name = Json::String(object, "type");
    // Tags are not cleared first, so loading onto an entity that already holds tags adds to them.
    // A "tags" that is not a string is the JSON error.
    if (const rapidjson::Value* list = Json::Find(object, "tags"))
        SplitCommaList(Json::AsString(*list, "tags"), tags);
}

void Identifier::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("type", rapidjson::Value(name.c_str(), allocator), allocator);
    if (tags.empty())
        return;
    std::string joined;
    // Tags {"a", "b"} give "a,b", with no spaces.
    for (std::size_t i = 0; i < tags.size(); ++i)
        joined += (i == 0 ? "" : ",") + tags[i];
    object.AddMember("tags", rapidjson::Value(joined.c_str(), allocator), allocator);
}

void Identifier::RemoveTag(const std::string& tag)
{
    auto it = std::find(tags.begin(), tags.end(), tag);
    if (it != tags.end())
        tags.erase(it);
}

bool Identifier::HasTag(const std::string& tag) const
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void Identifier::Inspect()
{
    if (!ImGui::CollapsingHeader("Identifier", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    ImGui::Text("Name");
    // Only an edit confirmed with Enter sets nameEdited, and nothing here clears it. Tag edits set
    // no flag.
    if (ImGui::InputText("##Name", &name, ImGuiInputTextFlags_EnterReturnsTrue))
        nameEdited = true;
    ImGui::Text("Tags");
    for (std::size_t i = 0; i < tags.size(); ++i)
        ImGui::InputText(("##Tags" + std::to_string(i)).c_str(), &tags[i]);
}
