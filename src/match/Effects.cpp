// Effects.cpp: the bursts and beams of clearing, as templates over the particle pictures in
// assets/Effects/Particles/ (tinted, scaled and faded here), and placing them on the board.
#include "match/Effects.h"

#include <cmath>

#include "board/Board.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

using Accessor = std::string (*)();

// Entry c - 1 of each of these lists belongs to colour c, and RegisterMatchEffects pairs it with
// kLight and kMain by the same index. Reordering one table alone would give a piece another
// colour's burst.
const Accessor kCookieExplosions[] = {Configure::BlueCookieExplosion,   Configure::GreenCookieExplosion,
                                      Configure::OrangeCookieExplosion, Configure::PurpleCookieExplosion,
                                      Configure::RedCookieExplosion,    Configure::YellowCookieExplosion};
const Accessor kBreakerExplosions[] = {Configure::BreakerExplosion1, Configure::BreakerExplosion2,
                                       Configure::BreakerExplosion3, Configure::BreakerExplosion4,
                                       Configure::BreakerExplosion5, Configure::BreakerExplosion6};
const Accessor kColRowBreakers[] = {Configure::ColRowBreaker1, Configure::ColRowBreaker2,
                                    Configure::ColRowBreaker3, Configure::ColRowBreaker4,
                                    Configure::ColRowBreaker5, Configure::ColRowBreaker6};
const Accessor kBeams[] = {Configure::ColumnBreakerAnimation1, Configure::ColumnBreakerAnimation2,
                           Configure::ColumnBreakerAnimation3, Configure::ColumnBreakerAnimation4,
                           Configure::ColumnBreakerAnimation5, Configure::ColumnBreakerAnimation6};
const Accessor kBigBeams[] = {Configure::BigColumnBreakerAnimation1, Configure::BigColumnBreakerAnimation2,
                              Configure::BigColumnBreakerAnimation3, Configure::BigColumnBreakerAnimation4,
                              Configure::BigColumnBreakerAnimation5, Configure::BigColumnBreakerAnimation6};

// The light and main hue of each piece colour (tools/art/make_art.py draws the pieces in them).
const Color kLight[] = {Color::Rgb8(0xc4, 0xeb, 0xff), Color::Rgb8(0xd2, 0xf7, 0xe2),
                        Color::Rgb8(0xff, 0xe6, 0xc0), Color::Rgb8(0xee, 0xd2, 0xfb),
                        Color::Rgb8(0xff, 0xc9, 0xcf), Color::Rgb8(0xff, 0xf8, 0xc4)};
const Color kMain[] = {Color::Rgb8(0x48, 0xb0, 0xf5), Color::Rgb8(0x52, 0xcf, 0x8f),
                       Color::Rgb8(0xff, 0xa6, 0x46), Color::Rgb8(0xad, 0x6a, 0xe0),
                       Color::Rgb8(0xf2, 0x44, 0x5a), Color::Rgb8(0xff, 0xd4, 0x2e)};

// A family's six resources, made once: effects are placed several times a move.
struct SixPaths
{
    // Colours count from 1 while the array counts from 0, so colour 1 is in paths[0] and colour 6
    // in paths[5].
    std::string paths[6];
    template <class PathOf> explicit SixPaths(PathOf pathOf)
    {
        for (int c = 1; c <= 6; ++c) paths[c - 1] = pathOf(c);
    }
    // Delegates to the constructor above, which calls every accessor at once, so the captured
    // reference to the list isn't needed after construction.
    explicit SixPaths(const Accessor (&list)[6]) : SixPaths([&list](int c) { return list[c - 1](); }) {}
    const std::string& operator[](int color) const
    {
        static const std::string none;
        // A colour outside 1 to 6 gives an empty path, which SpawnEffect and SpawnBeam both skip.
        // The fallback is static because the result is returned by reference.
        return color >= 1 && color <= 6 ? paths[color - 1] : none;
    }
};

std::string Particle(const std::string& name)
{
    return "Effects/Particles/" + name;
}

// The given speed is the fastest a crumb starts; the slowest has half of it, so 3.4 spreads the
// crumbs from 1.7 to 3.4. The colour selects a picture of its own instead of a tint.
Emitter Crumbs(int color, int count, float speed)
{
    Emitter e;
    e.picture = Particle(std::string("crumb_") + ColorWord(color));
    e.count = count;
    e.lifetimeMin = 0.35f, e.lifetimeMax = 0.6f;
    e.speedMin = speed * 0.5f, e.speedMax = speed;
    e.gravity = 7;
    e.drag = 1.5f;
    e.sizeMin = 0.16f, e.sizeMax = 0.3f;
    e.endScale = 0.4f;
    e.spinMin = -360, e.spinMax = 360;
    e.spawnRadius = 0.15f;
    e.endColor = Color(1, 1, 1, 0);
    return e;
}

// One sparkle picture serves all hues through the tint. Its end colour is the same tint at zero
// alpha, so a sparkle fades without shifting in hue.
Emitter Sparkles(Color tint, int count, float speed, float size)
{
    Emitter e;
    e.picture = Particle("sparkle");
    e.count = count;
    e.lifetimeMin = 0.3f, e.lifetimeMax = 0.55f;
    e.speedMin = speed * 0.3f, e.speedMax = speed;
    e.drag = 2;
    e.sizeMin = size * 0.7f, e.sizeMax = size;
    e.endScale = 0.1f;
    e.spinMin = -180, e.spinMax = 180;
    e.spawnRadius = 0.2f;
    e.startColor = tint;
    e.endColor = tint.WithAlpha(0);
    return e;
}

// A single particle with no speed and a fixed lifetime, so the ring stays centred on the piece and
// only its scale and alpha change.
Emitter Ring(Color tint, float size, float grow)
{
    Emitter e;
    e.picture = Particle("ring");
    e.count = 1;
    e.lifetimeMin = e.lifetimeMax = 0.45f;
    e.speedMin = e.speedMax = 0;
    e.sizeMin = e.sizeMax = size;
    e.endScale = grow;
    e.startColor = tint;
    e.endColor = tint.WithAlpha(0);
    return e;
}

// Leaves the start colour alone because the pictures carry their own; a caller that wants a tint
// sets both colours on the returned emitter, as the rock candy shards do.
Emitter Chunks(const std::string& picture, int count, float gravity, float size)
{
    Emitter e;
    e.picture = Particle(picture);
    e.count = count;
    e.lifetimeMin = 0.4f, e.lifetimeMax = 0.7f;
    e.speedMin = 1.2f, e.speedMax = 3.2f;
    e.gravity = gravity;
    e.drag = 1.2f;
    e.sizeMin = size * 0.6f, e.sizeMax = size;
    e.endScale = 0.5f;
    e.spinMin = -240, e.spinMax = 240;
    e.spawnRadius = 0.15f;
    e.endColor = Color(1, 1, 1, 0);
    return e;
}

// The builder captures the path and emitters by value, so it doesn't depend on the temporaries
// that callers pass in.
void RegisterBurst(const std::string& path, std::vector<Emitter> emitters)
{
    Templates::Register(path,
                        [path, emitters]
                        {
                            // The object is named after the last part of the path: "Effects/Cage
                            // Explosion" gives "Cage Explosion". Without a slash, rfind returns
                            // npos, adding 1 wraps to 0 and the whole path is kept.
                            GameObject* o = GameObject::Create(path.substr(path.rfind('/') + 1));
                            auto* system = o->AddComponent<ParticleSystem>();
                            system->emitters = emitters;
                            system->sortingLayer = DrawingLayer::Effects;
                            return o;
                        });
}

// A beam lies along its object's local y axis: a strip of the beam picture (drawn lengthwise
// along its x axis) turned upright. SpawnBeam sets its length and centre.
void RegisterBeam(const std::string& path, int color, float thickness)
{
    Templates::Register(path,
                        [color, thickness]
                        {
                            GameObject* o = GameObject::Create("StripeAnim");
                            // SpawnBeam finds the strip by this name; if the two differ, the beam
                            // is neither sized nor faded.
                            GameObject* strip = GameObject::Create("Beam", o);
                            strip->localRotation = 90;
                            auto* s = strip->AddComponent<SpriteRenderer>();
                            s->picture = Particle(std::string("beam_") + ColorWord(color));
                            // The length of 1 is provisional, as SpawnBeam overwrites size.x for
                            // each shot. The thickness set here is final.
                            s->size = {1, thickness};
                            s->sortingLayer = DrawingLayer::Effects;
                            s->sortingOrder = 1;
                            return o;
                        });
}

// The family's resource of the colour, the six made once.
template <const Accessor (&kList)[6]> const std::string& FamilyPath(int color)
{
    // Each list instantiates its own copy of this function and so its own static table, filled on
    // the first request. The returned references stay valid until the program ends.
    static const SixPaths paths(kList);
    return paths[color];
}

} // namespace

const std::string& CookieExplosionPath(int color)
{
    return FamilyPath<kCookieExplosions>(color);
}
const std::string& BreakerExplosionPath(int color)
{
    return FamilyPath<kBreakerExplosions>(color);
}
const std::string& ColRowBreakerPath(int color)
{
    return FamilyPath<kColRowBreakers>(color);
}
const std::string& ColumnBreakerAnimationPath(int color)
{
    return FamilyPath<kBeams>(color);
}
const std::string& BigColumnBreakerAnimationPath(int color)
{
    return FamilyPath<kBigBeams>(color);
}

const std::string& WaffleBurstPath()
{
    static const std::string path = "Effects/Waffle Explosion";
    return path;
}
const std::string& CageBurstPath()
{
    static const std::string path = "Effects/Cage Explosion";
    return path;
}
const std::string& RockCandyShardsPath(int color)
{
    // These paths are built from the colour's word, not from a Configure list, so registering and
    // spawning must both come through this function to agree.
    static const SixPaths paths([](int c)
                                { return std::string("Effects/Rock Candy Shards (") + ColorWord(c) + ")"; });
    return paths[color];
}

void SpawnEffect(const std::string& path, Vector3 position)
{
    if (!path.empty()) EffectPool::Spawn(path, position);
}

// Stretches a beam from one edge of the board to the other through the piece's cell. The piece
// must still have its node, since the reach is counted from that cell.
void SpawnBeam(Item& piece, const std::string& path, float rotation)
{
    Board* board = piece.board.Get();
    const Node* cell = piece.node.Get();
    if (path.empty() || !board || !cell || !LevelLoader::instance) return;
    // Grid steps along the beam's local up axis, and how far the board reaches each way.
    const float r = rotation * kPi / 180.0f;
    // Row numbers grow downwards, hence the minus on the cosine. Rotation 0 gives (-1, 0), up; 90
    // gives (0, -1), left; 45 gives (-1, -1), up and left, because 0.707 rounds to 1. At least one
    // of the two is non-zero at any angle, so the loops below reach an edge and end.
    const int di = -static_cast<int>(std::lround(std::cos(r))),
              dj = static_cast<int>(std::lround(-std::sin(r)));
    const int rows = LevelLoader::instance->row, columns = LevelLoader::instance->column;
    auto inside = [&](int i, int j) { return i >= 0 && j >= 0 && i < rows && j < columns; };
    // Both counts leave out the piece's own cell, which the length adds back as + 1.
    int ahead = 0, behind = 0;
    while (inside(cell->i + (ahead + 1) * di, cell->j + (ahead + 1) * dj)) ++ahead;
    while (inside(cell->i - (behind + 1) * di, cell->j - (behind + 1) * dj)) ++behind;
    // A diagonal step is longer by the square root of 2, so beams at 45 degrees still reach the
    // last cell.
    const float step = board->NodeSize() * std::sqrt(static_cast<float>(di * di + dj * dj));

    GameObject* beam = Templates::Instantiate(path, board->gameObject);
    beam->SetPosition(piece.gameObject->Position() + Vector3{0, 0, -12});
    beam->localRotation = rotation;
    if (GameObject* strip = beam->FindChild("Beam"))
    {
        // The strip is centred on its origin, so it moves by half the difference in reach. In row
        // 2 of 9 with rotation 0, ahead is 2 and behind 6: it shifts 2 steps down and is 9 steps
        // long, plus 0.3. Multiplying by the float step before halving keeps half steps.
        strip->localPosition = {0, (ahead - behind) * step / 2, 0};
        if (auto* s = strip->GetComponent<SpriteRenderer>()) s->size.x = (ahead + behind + 1) * step + 0.3f;
        // It flares up across the board and fades out before it is removed.
        strip->localScale = {1, 0.25f, 1};
        // Only the strip's y scale starts small, and y is its thickness, so the beam has its full
        // length from the start.
        Tweens::ScaleTo(strip, {1, 1, 1}, 0.15f).SetEase(Ease::EaseOutBack);
        Tweens::FadeTo(strip, 0, 0.55f).SetDelay(0.4f);
    }
    // The fade ends at 0.4 + 0.55 = 0.95 seconds, just before this removal. Lengthening either
    // value means raising this one too, or the beam vanishes while still visible.
    pv::Destroy(beam, 1.0);
}

// Ties every path handed out above to a template. Repeat calls return at once, so the templates
// are registered a single time.
void RegisterMatchEffects()
{
    static bool done = false;
    if (done) return;
    done = true;
    for (int c = 1; c <= 6; ++c)
    {
        const Color light = kLight[c - 1], main = kMain[c - 1];
        RegisterBurst(CookieExplosionPath(c), {Crumbs(c, 9, 3.4f), Sparkles(light, 3, 1.0f, 0.42f)});
        RegisterBurst(ColRowBreakerPath(c), {Crumbs(c, 7, 4.0f), Sparkles(Color::white(), 5, 2.5f, 0.5f)});
        // Two rings of different size and growth, the lighter one inside, set a bomb's burst apart
        // from the plain crumbs of a cookie.
        RegisterBurst(BreakerExplosionPath(c),
                      {Ring(main, 0.9f, 3.4f), Ring(light.WithAlpha(0.8f), 0.6f, 2.4f), Crumbs(c, 14, 5.0f),
                       Sparkles(light, 6, 3.0f, 0.5f)});
        Emitter shards = Chunks("candy_shard", 6, 6.0f, 0.34f);
        shards.startColor = light;
        shards.endColor = main.WithAlpha(0);
        RegisterBurst(RockCandyShardsPath(c), {shards, Sparkles(Color::white(), 4, 1.6f, 0.45f)});
        RegisterBeam(ColumnBreakerAnimationPath(c), c, 0.7f);
        // The same picture as the thin beam, but 2.6 thick instead of 0.7, for the big breakers
        // that clear three adjacent lines.
        RegisterBeam(BigColumnBreakerAnimationPath(c), c, 2.6f);
    }
    std::vector<Emitter> rainbow;
    // Two sparkles in each of the six hues and three white ones make 15 per burst; this resource
    // is shared by all colours.
    for (int c = 1; c <= 6; ++c) rainbow.push_back(Sparkles(kMain[c - 1], 2, 2.2f, 0.42f));
    rainbow.push_back(Sparkles(Color::white(), 3, 1.2f, 0.6f));
    RegisterBurst(Configure::RainbowExplosion(), rainbow);
    // The smoke has zero gravity, so it spreads and fades while the puffs sink.
    RegisterBurst(Configure::MarshmallowExplosion(),
                  {Chunks("marshmallow_puff", 7, 2.0f, 0.4f), Chunks("smoke", 3, 0, 0.6f)});
    RegisterBurst(Configure::ChocolateExplosion(), {Chunks("chocolate_chunk", 9, 7.0f, 0.32f)});
    RegisterBurst(WaffleBurstPath(), {Chunks("waffle_crumb", 6, 6.5f, 0.26f)});
    RegisterBurst(CageBurstPath(), {Chunks("cage_bit", 6, 5.0f, 0.42f), Sparkles(Color::white(), 3, 1.4f, 0.4f)});
}
