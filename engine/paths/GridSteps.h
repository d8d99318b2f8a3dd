#pragma once

// What a step of the path search costs and where it may go, shared by the reference search
// (ExpandNeighbours) and the fast one (PathSearchSpace): the two must agree exactly, since the
// order of the neighbours decides between paths of equal cost.

// The cost of entering a cell by a straight or a diagonal step; a cell next to a blocked one
// ('.') costs more, so paths keep off the walls where they can.
inline int StepCost(char cell, bool diagonal)
{
    const int margin = cell == '.' ? 2 : 0;
    return (diagonal ? 2 : 0) + margin;
}

// The neighbours of (x, y) inside a grid of columns by rows cells, in the search's fixed order:
// column x - 1 (rows y, y - 1, y + 1), column x + 1 (the same rows), then (x, y - 1), (x, y + 1).
// Always inlined: it is the fast search's inner loop, not a call per neighbour.
template <class Visit>
__attribute__((always_inline)) inline void ForEachNeighbour(int x, int y, int columns, int rows, Visit&& visit)
{
    if (x > 0)
    {
        visit(x - 1, y, false);
        if (y > 0)
            visit(x - 1, y - 1, true);
        if (y < rows - 1)
            visit(x - 1, y + 1, true);
    }
    if (x < columns - 1)
    {
        visit(x + 1, y, false);
        if (y > 0)
            visit(x + 1, y - 1, true);
        if (y < rows - 1)
            visit(x + 1, y + 1, true);
    }
    if (y > 0)
        visit(x, y - 1, false);
    if (y < rows - 1)
        visit(x, y + 1, false);
}
