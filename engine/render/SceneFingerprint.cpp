/*
 * Folds a scene into one running 64-bit hash, field by field in a fixed order, and returns the
 * final state. The digest's typed helpers all end in the same byte loop, so a value counts by its
 * stored bits and by its place in the sequence. Lists and strings are preceded by their length,
 * which keeps neighbouring ones from running into each other.
 */
#include "engine/render/SceneFingerprint.h"

#include <string_view>

namespace engine {

namespace {

/// FNV-1a over the bytes fed to it, each value with its exact bits (a float's -0 and +0 differ,
/// which at worst draws an unchanged frame again).
class Digest {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // XOR before multiply, one byte at a time, makes the result depend on byte order as
            // well as on the bytes.
            m_hash ^= p[i];
            m_hash *= 0x100000001b3ull;
        }
    }
    void Float(float v) { Bytes(&v, sizeof v); }
    // Hashes the vector's storage directly: three packed floats, 12 bytes with no padding that
    // could hold stray values.
    void Vec(const glm::vec3& v) { Bytes(&v, sizeof v); }
    void Vec(const glm::vec4& v) { Bytes(&v, sizeof v); }
    void Quat(const glm::quat& q) { Bytes(&q, sizeof q); }
    void Bool(bool b) { Size(b ? 1u : 0u); }
    void Size(size_t n) {
        // Widened to 64 bits so a count feeds eight bytes whatever the width of size_t.
        const uint64_t v = n;
        Bytes(&v, sizeof v);
    }
    /// The length first, so "ab" + "c" and "a" + "bc" differ.
    void Text(std::string_view s) {
        Size(s.size());
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t SceneFingerprint(const RenderScene& scene) {
    Digest d;
    d.Text(scene.sky.name);
    d.Vec(scene.sky.zenith);
    d.Vec(scene.sky.horizon);
    d.Bool(scene.sky.night);
    d.Size(scene.lights.size());
    for (const RenderLight& l : scene.lights) {
        d.Vec(l.direction);
        d.Vec(l.color);
    }
    d.Size(scene.spotLights.size());
    for (const RenderSpotLight& s : scene.spotLights) {
        d.Vec(s.position);
        d.Vec(s.direction);
        d.Vec(s.color);
        d.Float(s.range);
        d.Float(s.angle);
    }
    d.Vec(scene.ambient);
    d.Float(scene.groundHeight);
    d.Vec(scene.camera.position);
    d.Vec(scene.camera.target);
    d.Float(scene.camera.fieldOfView);
    d.Bool(scene.cameraPlaced);
    d.Size(scene.boxes.size());
    for (const RenderBox& b : scene.boxes) {
        d.Vec(b.center);
        d.Quat(b.rotation);
        d.Vec(b.size);
        d.Vec(b.color);
        d.Bool(b.lamp);
    }
    d.Size(scene.models.size());
    for (const RenderModel& m : scene.models) {
        d.Text(m.model);
        d.Vec(m.position);
        d.Quat(m.rotation);
        d.Vec(m.scale);
        d.Vec(m.paint);
        d.Bool(m.castsShadow);
        // Each model's wheel count marks where its wheels stop and the next model's fields begin.
        d.Size(m.wheels.size());
        for (const RenderWheel& w : m.wheels) {
            d.Vec(w.position);
            d.Float(w.steer);
            d.Float(w.spin);
        }
    }
    d.Float(scene.rain);
    return d.value();
}

}  // namespace engine
