#pragma once
// Scene-wide lighting and fog, quality levels and device facts.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cs {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    /// Back to the defaults (a new world).
    static void Reset();
};

/// One quality level: its name and what it switches in the renderer.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 1;
    bool softParticles = false;
    int antiAliasing = 0;
    int vSyncCount = 1;
};

struct QualitySettings {
    /// The ordered levels, lowest first.
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel() { return level_; }
    /// Moves to a level (clamped) and takes its pixel light count.
    static void SetQualityLevel(int level);
    /// Per-pixel light budget; code may change it (the level's value until then).
    static inline int pixelLightCount = 2;
    static void Reset();

private:
    static inline int level_ = 3;
};

/// Device facts the game asks for before using a feature.
struct SystemInfo {
    static inline int graphicsShaderLevel = 30;
    static inline bool supportsImageEffects = true;
    static inline bool supportsRenderTextures = true;
    static inline bool supportsDepthTextures = true;
    static bool SupportsRenderTextureFormat(int format) { return format == 1 ? supportsDepthTextures : supportsRenderTextures; }
};

/// Fixed-function switches of the GL state.
struct GL {
    /// Draw front faces culled instead of back faces (mirrored cameras).
    static inline bool invertCulling = false;
};

}  // namespace cs
