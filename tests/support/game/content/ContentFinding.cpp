/*
 * Formats a finding as one text line, which operator<< also writes, for example "Resources/A.json:
 * cannot be opened" when there is no entity part.
 */
#include "support/game/content/ContentFinding.h"

std::string ContentFinding::Text() const
{
    return entity.empty() ? file + ": " + problem : file + ", " + entity + ": " + problem;
}

std::ostream& operator<<(std::ostream& out, const ContentFinding& finding)
{
    return out << finding.Text();
}
