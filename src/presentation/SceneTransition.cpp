// SceneTransition.cpp: performing the screen's transition.
#include "presentation/SceneTransition.h"

#include "presentation/Transition.h"

void SceneTransition::PerformTransition() { Transition::LoadLevel(scene, duration, color); }
