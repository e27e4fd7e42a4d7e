// UiDump.cpp: objects of the interface dump.
#include "support/UiDump.h"

using nlohmann::json;

const json* ObjectAt(const json& ui, const std::string& path)
{
    for (const json& o : ui["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

std::string CentreOf(const json& object)
{
    // The rectangle is read as left, top, width, height: [10, 20, 100, 40] gives
    // "60.000000,40.000000".
    const json& r = object["rect"];
    return std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + "," +
           std::to_string(r[1].get<double>() + r[3].get<double>() / 2);
}
