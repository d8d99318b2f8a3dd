#pragma once
#include <string>

class Coordinator;

// The settings file's text for the current values: twenty-one keys in a fixed order, four-space
// indentation. A sound muted only because the window lost the focus is written as the user left
// it (not muted, at the user's master volume). A volume or sensitivity that is not finite is
// written as the first run's default, so the file always reads back. Empty when the JSON writer
// refuses a value.
std::string SettingsText(Coordinator& coordinator);
