// Shots.h: pictures of a running game for looking at by eye: the next frame drawn offscreen at
// the window's size (540 x 960) into the build folder's pictures/.
#pragma once

#include <string>

namespace pv
{
class Engine;
}

// Steps one frame with an offscreen renderer and writes it as pictures/<name>.
void ShootPicture(pv::Engine& engine, const std::string& name);
