// Paths.h: where the tests find the project's files.
#pragma once

#include <string>

// The source tree's folder (beside assets/ and tests/).
inline std::string SourceDir()
{
    // One literal: GCC 12 warns falsely of an over-read on a temporary string plus a literal when
    // the tests are optimised across files.
    return PLUMVALE_ASSETS_DIR "/..";
}
inline std::string FixturePath(const std::string& name)
{
    return SourceDir() + "/tests/level/fixtures/" + name;
}
