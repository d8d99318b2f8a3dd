/*
 * Keeps the editor outliner's records in step with the entities. A rebuild lists each entity of
 * the identifier system once, then copies each Transform's child names into its record and marks
 * every record whose entity is named as a child. A refresh carries renamed Identifiers into record
 * names and into every child list. Each public function reads the editor through
 * EditorStateInstance and returns quietly while there is none or it has no coordinator.
 */
#include "engine/platform/datafiles/EditorHierarchy.h"

#include "engine/components/Transform.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Identifier.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/EditorState.h"

#include <algorithm>

namespace
{
// The entity's Identifier; an entity of the identifier system without one is the component
// lookup's "ERROR" assert.
Identifier& IdentifierOf(Coordinator& coordinator, Entity entity)
{
    Identifier* identifier = coordinator.GetComponent<Identifier>(entity);
    AssertFail(identifier == nullptr, "ERROR");
    return *identifier;
}

bool HasRecord(const EditorState& editor, Entity entity)
{
    // A linear scan of the list, which keeps an entity from getting two records during a rebuild.
    return std::any_of(editor.hierarchy.begin(), editor.hierarchy.end(),
                       [entity](const HierarchyRecord& record) { return record.entity == entity; });
}
}

void AddEditorHierarchyRecord(const std::string& name, Entity entity)
{
    EditorState* editor = EditorStateInstance();
    // The rebuild adds its records through here as well, so an entity named "PointerDown" never
    // appears in the outliner.
    if (editor == nullptr || name == "PointerDown")
        return;
    HierarchyRecord record;
    record.name = name;
    record.entity = entity;
    editor->hierarchy.push_back(std::move(record));
}

void RebuildEditorHierarchy()
{
    EditorState* editor = EditorStateInstance();
    if (editor == nullptr || editor->coordinator == nullptr)
        return;
    Coordinator& coordinator = *editor->coordinator;
    sIdentifierSystem& names = *coordinator.GetSystem<sIdentifierSystem>();
    // Starts from nothing: isChild marks, flags and child lists of earlier records are all
    // dropped.
    editor->hierarchy.clear();
    for (Entity entity : names.entities)
        if (!HasRecord(*editor, entity))
            AddEditorHierarchyRecord(IdentifierOf(coordinator, entity).name, entity);

    // The transform system is looked up by name: the outliner lists children only of entities
    // that take part in it.
    const sSystemBase* transforms = coordinator.SystemManager.FindSystemByName("class sTransformSystem");
    if (transforms == nullptr)
        return;
    for (Entity entity : transforms->entities)
    {
        const Transform* transform = coordinator.GetComponent<Transform>(entity);
        AssertFail(transform == nullptr, "ERROR");
        for (HierarchyRecord& record : editor->hierarchy)
        {
            if (record.entity != entity)
                continue;
            // The record takes a copy of the Transform's child names, replacing whatever list it
            // held.
            record.children = transform->childNames;
            for (const std::string& child : record.children)
            {
                // A child name that no entity carries stays in the list but marks no record.
                const auto [found, childEntity] = names.FindEntityByName(coordinator, child);
                if (!found)
                    continue;
                // Every record of the child's entity is marked; the rebuild above leaves at most
                // one per entity.
                for (HierarchyRecord& other : editor->hierarchy)
                    if (other.entity == childEntity)
                        other.isChild = true;
            }
        }
    }
}

void RefreshEditorEntityList()
{
    EditorState* editor = EditorStateInstance();
    if (editor == nullptr || editor->coordinator == nullptr)
        return;
    Coordinator& coordinator = *editor->coordinator;
    for (Entity entity : coordinator.GetSystem<sIdentifierSystem>()->entities)
    {
        Identifier& identifier = IdentifierOf(coordinator, entity);
        for (HierarchyRecord& record : editor->hierarchy)
        {
            if (record.entity != entity)
                continue;
            // Runs before the record's name is overwritten, because the child lists still hold the
            // old name; for example, when "Door" becomes "Gate", every "Door" in any list becomes
            // "Gate".
            for (HierarchyRecord& other : editor->hierarchy)
                std::replace(other.children.begin(), other.children.end(), record.name, identifier.name);
            record.name = identifier.name;
            // Cleared for every entity that has a record, whether or not its name changed.
            identifier.nameEdited = false;
        }
    }
}
