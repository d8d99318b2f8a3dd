/*
 * Splits box text into lines and checks a heading followed by pieces in order.
 */
#include "support/BoxWords.h"

#include <gtest/gtest.h>

#include <sstream>

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void ExpectHeadingThenPieces(const std::string& text, const std::string& heading,
                             const std::vector<std::string>& pieces)
{
    // Failure messages carry only the first 2000 characters.
    const std::string shown = text.substr(0, 2000);
    const std::vector<std::string> lines = LinesOf(text);
    // On fewer than two lines the ASSERT returns from this helper only.
    ASSERT_GE(lines.size(), 2u) << shown;
    EXPECT_EQ(lines[0], heading) << shown;
    std::size_t at = 1;
    for (const std::string& expected : pieces)
    {
        // at is not advanced past a match, so the next piece may be found in the same line.
        while (at < lines.size() && lines[at].find(expected) == std::string::npos)
            ++at;
        EXPECT_LT(at, lines.size()) << "no line below the last holds: " << expected << "\n" << shown;
    }
}
