// UiDump.h: reading the `--dump ui` document of a run: an object by its path, and the centre of
// its rectangle as `--tap` takes it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The object whose "path" is path, or null.
const nlohmann::json* ObjectAt(const nlohmann::json& ui, const std::string& path);
// "X,Y" of the centre of an object's rectangle.
std::string CentreOf(const nlohmann::json& object);
