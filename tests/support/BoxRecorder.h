#pragma once
#include "engine/core/Assert.h"

#include <string>
#include <utility>
#include <vector>

// Records every box the engine shows (caption, text) while it lives; the suite's quiet reporter
// is back afterwards.
struct BoxRecorder
{
    std::vector<std::pair<std::string, std::string>> boxes;

    BoxRecorder()
    {
        SetAssertReporter([this](const std::string& caption, const std::string& text) { boxes.emplace_back(caption, text); });
    }
    ~BoxRecorder()
    {
        SetAssertReporter([](const std::string&, const std::string&) {});
    }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
};
