#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class BindingRegistry;

/// A simple animation player: one clip at a time, by name. Play starts the current `clip` from its
/// beginning and Stop ends it where it is. A clip of `clips` with that name poses the object as it
/// plays (its pose function gets the object and the progress 0..1) and lasts its length, then holds
/// its last pose; a clip not in the list only counts its time. Main thread only.
class Animation : public Component {
public:
    static constexpr std::string_view kTypeName = "Animation";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(BindingRegistry& registry);

    struct Clip {
        std::string name;
        float length = 1.0f;
        std::function<void(GameObject&, float progress)> pose;
    };
    std::vector<Clip> clips;
    /// The clip Play starts.
    std::string clip;

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    /// Seconds since the clip last started, held at its length once it has played.
    double playTime() const { return m_time; }
    /// How often Play has been called.
    int playCount() const { return m_playCount; }

    void Update() override;

private:
    const Clip* Current() const;
    bool m_playing = false;
    double m_time = 0;
    int m_playCount = 0;
};

}  // namespace engine
