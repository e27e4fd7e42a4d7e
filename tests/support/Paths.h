// Paths.h: where the tests find the project's files.
#pragma once

#include <string>

// The source tree's folder (beside assets/ and tests/).
inline std::string SourceDir()
{
    return std::string(PLUMVALE_ASSETS_DIR) + "/..";
}
inline std::string FixturePath(const std::string& name)
{
    return SourceDir() + "/tests/level/fixtures/" + name;
}
