// Pictures.h: where a picture key's pixels come from. Pictures are vector files under assets/ at
// their resource path ("Prefabs/Cookies/blue" is assets/Prefabs/Cookies/blue.svg), or SVG text
// registered by code under a key (panels drawn at their size, generated shapes), rasterised by
// the render backend at the size they are shown.
#pragma once

#include <optional>
#include <string>

namespace pv
{

struct Pictures
{
    static const std::string& AssetsDir();
    static void SetAssetsDir(std::string dir);
    // Path of the picture file of a key, or nothing when there is none.
    static std::optional<std::string> FileOf(const std::string& key);
    static bool Exists(const std::string& key);
    static void RegisterSvg(const std::string& key, std::string svg);
    static const std::string* RegisteredSvg(const std::string& key);
};

} // namespace pv
