// HelpPopup.cpp: the overlay's buttons, its shade, its pointer's loop and the cue.
#include "board/HelpPopup.h"

#include "board/Board.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

void SwallowTouch(bool swallowed)
{
    if (Configure::instance) Configure::instance->touchIsSwallowed = swallowed;
}

// A pulse that is not started again while it runs, so the scale always comes back to where it was.
void Pulse(GameObject* o, float amount)
{
    if (o && !Tweens::IsTweening(o, "help cue"))
        Tweens::PunchScale(o, {amount, amount, 0}, 0.5f).SetName("help cue");
}

} // namespace

HelpPopup* HelpPopup::Of(const GameObject* part)
{
    for (const GameObject* o = part; o; o = o->Parent())
        if (auto* popup = o->GetComponent<HelpPopup>()) return popup;
    return nullptr;
}

void HelpPopup::Place()
{
    // The overlay was built in the layer's own units (origin at the centre of the screen).
    if (GameObject* parent = gameObject->Parent())
        gameObject->localPosition = parent->InverseTransformPoint(Vector3::zero());
}

void HelpPopup::Start()
{
    StartPointer();
}

void HelpPopup::StartPointer()
{
    GameObject* pointer = arrow.Get();
    if (!pointer) return;
    Tweens::StopAll(pointer);
    StopAllCoroutines();
    pointer->localPosition = arrowFrom;
    if (dragsArrow)
        StartCoroutine(DragLoop());
    else
        Tweens::MoveTo(pointer, arrowTo, 0.45f)
            .SetLocal()
            .SetEase(Ease::EaseInOutSine)
            .SetLoops(-1, LoopType::PingPong)
            .SetName("bob");
}

// The finger comes down on the first piece, drags it onto its neighbour, lifts and starts again.
Routine HelpPopup::DragLoop()
{
    for (;;)
    {
        GameObject* pointer = arrow.Get();
        if (!pointer) co_return;
        pointer->localPosition = arrowFrom;
        SetAlphaInChildren(pointer, 0);
        Handle<GameObject> held(pointer);
        Tweens::ValueTo(pointer, 0, 1, 0.2f,
                        [held](float a)
                        {
                            if (GameObject* o = held.Get()) SetAlphaInChildren(o, a);
                        });
        co_await WaitSeconds(0.45);
        Tweens::MoveTo(pointer, arrowTo, 0.6f).SetLocal().SetEase(Ease::EaseInOutSine);
        co_await WaitSeconds(0.95);
        Tweens::ValueTo(pointer, 1, 0, 0.25f,
                        [held](float a)
                        {
                            if (GameObject* o = held.Get()) SetAlphaInChildren(o, a);
                        });
        co_await WaitSeconds(0.6);
    }
}

void HelpPopup::Update()
{
    if (anchor.empty()) return;
    // Stays while the object it points at is on screen at its full size: a dialog shrinking
    // away takes the overlay with it.
    const GameObject* target = GameObject::Find(anchor);
    const bool shown = target && target->LossyScale().x > 0.95f;
    if (shown) anchorSeen = true;
    if (anchorSeen && !shown) gameObject->SetActive(false);
}

void HelpPopup::Replay()
{
    StartPointer();
    if (GameObject* pointer = arrow.Get(); pointer && !dragsArrow) Pulse(pointer, 0.25f);
    Pulse(window.Get(), 0.08f);
    const GameObject* boardObject = GameObject::Find("Board");
    const Board* board = boardObject ? boardObject->GetComponent<Board>() : nullptr;
    if (!board) return;
    for (int order : cells)
        if (order >= 0 && order < static_cast<int>(board->nodes.size()))
            if (const Node* cell = board->nodes[static_cast<size_t>(order)].Get(); cell && cell->item)
                Pulse(cell->item->gameObject, 0.22f);
}

void HelpPopup::NextButtonDown()
{
    SwallowTouch(true);
}

void HelpPopup::NextButtonUp()
{
    SwallowTouch(false);
    Help* help = Help::instance;
    const int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    if (!help || help->step != 1 || (level != 1 && level != 13)) return;
    // The second overlay takes the first one's place; ShowOverlay hides the first.
    help->ShowOverlay(Configure::HelpStep(level, 2), "Level " + std::to_string(level) + " Step 2");
    help->step = 2;
}

void HelpPopup::SkipButtonDown()
{
    SwallowTouch(true);
}

void HelpPopup::SkipButtonUp()
{
    SwallowTouch(false);
    if (Help* help = Help::instance)
    {
        help->step = 0;
        help->SelfDisactive();
    }
}

void HelpPopup::MaskDown()
{
    SwallowTouch(true);
}

void HelpPopup::MaskUp()
{
    SwallowTouch(false);
    Replay();
}

void HelpButton::OnPointerDown()
{
    AnimatedButton::OnPointerDown();
    if (!interactable) return;
    if (HelpPopup* popup = HelpPopup::Of(gameObject))
        kind == Kind::Next ? popup->NextButtonDown() : popup->SkipButtonDown();
}

void HelpButton::OnPointerUp()
{
    if (HelpPopup* popup = HelpPopup::Of(gameObject))
        kind == Kind::Next ? popup->NextButtonUp() : popup->SkipButtonUp();
}

void HelpMask::OnPointerDown()
{
    if (HelpPopup* popup = HelpPopup::Of(gameObject)) popup->MaskDown();
}

void HelpMask::OnPointerUp()
{
    if (HelpPopup* popup = HelpPopup::Of(gameObject)) popup->MaskUp();
}
