// PlayScene.h: the objects of the play scene: the camera, the background and the board. The app
// makes the long-lived objects first and registers the scene (app/PlayRun.cpp).
#pragma once

// Builds the play scene's own objects; the board builds its grid when it starts.
void BuildPlayScene();
