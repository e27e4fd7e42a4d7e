// SpriteSwapper.cpp: choosing the face.
#include "presentation/SpriteSwapper.h"

#include "platform/GameObject.h"
#include "platform/Render.h"

// Picks one of two picture names by a flag and writes it to the object's Image; without a swapper
// or an Image nothing changes.
void SpriteSwapper::Show(bool on)
{
    if (auto* image = gameObject->GetComponent<pv::Image>()) image->picture = on ? onPicture : offPicture;
}

void SpriteSwapper::ShowIn(pv::GameObject* object, bool on)
{
    if (auto* swapper = object->GetComponentInChildren<SpriteSwapper>(true)) swapper->Show(on);
}
