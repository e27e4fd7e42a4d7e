// Shots.cpp: one frame drawn offscreen and written as a PNG.
#include "support/Shots.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/SdlRenderer.h"

void ShootPicture(pv::Engine& engine, const std::string& name)
{
    const auto folder = std::filesystem::path(PLUMVALE_EXE).parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    auto renderer = pv::SdlRenderer::Offscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    // The engine is handed a raw pointer to a renderer that this function owns, so the pointer is
    // cleared again below, before the renderer is destroyed, or a later step would draw through a
    // dead object.
    engine.renderer = renderer.get();
    engine.Step();
    engine.renderer = nullptr;
    EXPECT_TRUE(renderer->SavePng((folder / name).string()));
}
