// Pictures.h: where a picture key's pixels come from. Pictures are vector files under assets/ at
// their resource path ("Prefabs/Cookies/blue" is assets/Prefabs/Cookies/blue.svg), or SVG text
// registered by code under a key (panels drawn at their size, generated shapes), rasterised by
// the render backend at the size they are shown; or PNG bytes that came from elsewhere (a
// player's portrait downloaded from the network), kept in memory under a key and decoded by the
// render backend when first drawn.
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
    // Keeps PNG bytes under a key; false, and nothing kept, when they do not start as a PNG of
    // 1 to 4096 pixels a side. A key registered again with other bytes keeps the first ones, so
    // a picture already drawn never changes under its key.
    static bool RegisterPng(const std::string& key, std::string png);
    static const std::string* RegisteredPng(const std::string& key);
};

} // namespace pv
