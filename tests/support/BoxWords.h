#pragma once
#include <string>
#include <vector>

// What a box says, read line by line.

// The text's lines, without their line ends.
std::vector<std::string> LinesOf(const std::string& text);

// Expects the text's first line to be the heading and each piece to stand in a line below it, in
// the order given (a piece may stand in the same line as the one before it). A failure shows the
// text's first 2000 characters.
void ExpectHeadingThenPieces(const std::string& text, const std::string& heading,
                             const std::vector<std::string>& pieces);
