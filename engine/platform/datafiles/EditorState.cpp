/*
 * One editor pointer for the process; null until assigned through the returned reference.
 */
#include "engine/platform/datafiles/EditorState.h"

EditorState*& EditorStateInstance()
{
    static EditorState* instance = nullptr;
    return instance;
}
