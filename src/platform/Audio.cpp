// Audio.cpp: the recording backend.
#include "platform/Audio.h"

#include "platform/Engine.h"

namespace pv
{

// Keeps each effect with its volume already scaled by the listener volume and the engine's time,
// for CountOf to count.
void RecordingAudio::PlayOneShot(const std::string& clip, float volume)
{
    played.push_back({clip, volume * listenerVolume, Engine::Current().time.time});
}

int RecordingAudio::CountOf(const std::string& clip) const
{
    int n = 0;
    for (auto& p : played) n += p.clip == clip;
    return n;
}

} // namespace pv
