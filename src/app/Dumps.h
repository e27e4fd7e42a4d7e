// Dumps.h: what `plumvale sim --dump` prints, by name ("level", "board", "state", and "ui", whose
// shape UiObjects.h gives), and the start-up failure that ends a run before it begins (a level
// that cannot be loaded).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pv
{
class Engine;
}

namespace plumvale
{

nlohmann::json Dump(pv::Engine& engine, const std::string& what);

// A subsystem adds its fields to a dump ("level", "board" or "state") through a filler.
using DumpFiller = void (*)(pv::Engine& engine, nlohmann::json& into);
void AddDumpFiller(const std::string& what, DumpFiller fill);

// The message of a failure that stops a headless run before it starts; empty when none.
const std::string& StartupFailure();
void SetStartupFailure(std::string message);

} // namespace plumvale
