// Dumps.cpp: the dump shapes. Each subsystem adds its fields as it lands.
#include "app/Dumps.h"

#include <cmath>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/UiObjects.h"
#include "platform/Engine.h"
#include "platform/Scenes.h"

namespace plumvale
{

// Builds the JSON object for a named dump, letting the fillers registered under that name add to
// it in registration order. The start-up failure message is kept beside them as plain file state.
static std::string gFailure;

static std::vector<std::pair<std::string, DumpFiller>>& Fillers()
{
    static std::vector<std::pair<std::string, DumpFiller>> f;
    return f;
}

void AddDumpFiller(const std::string& what, DumpFiller fill) { Fillers().emplace_back(what, fill); }
const std::string& StartupFailure() { return gFailure; }
void SetStartupFailure(std::string message) { gFailure = std::move(message); }

nlohmann::json Dump(pv::Engine& engine, const std::string& what)
{
    nlohmann::json j = nlohmann::json::object();
    if (what == "state")
    {
        j["scene"] = engine.activeScene;
        j["frames"] = engine.time.frameCount;
        // Rounds to six decimals, so 1.23456789 is printed as 1.234568.
        j["time"] = std::round(engine.time.time * 1e6) / 1e6;
    }
    // Replaces the whole object, so it has to come before the fillers add their fields.
    if (what == "ui") j = DumpUi();
    for (auto& [name, fill] : Fillers())
        if (name == what) fill(engine, j);
    return j;
}

} // namespace plumvale
