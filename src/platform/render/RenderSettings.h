#pragma once
// Scene-wide lighting and fog, quality levels and device facts.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorldStatic.h"

namespace cs {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// The current world's lighting and fog.
struct RenderSettings {
    struct PerWorld {
        Color ambientLight{0.2f, 0.2f, 0.2f, 1};
        bool fog = false;
        FogMode fogMode = FogMode::ExponentialSquared;
        Color fogColor{0.5f, 0.5f, 0.5f, 1};
        float fogDensity = 0.01f;
        float fogStartDistance = 0.0f;
        float fogEndDistance = 300.0f;
    };
    static constexpr WorldField<&PerWorld::ambientLight> ambientLight{};
    static constexpr WorldField<&PerWorld::fog> fog{};
    static constexpr WorldField<&PerWorld::fogMode> fogMode{};
    static constexpr WorldField<&PerWorld::fogColor> fogColor{};
    static constexpr WorldField<&PerWorld::fogDensity> fogDensity{};
    static constexpr WorldField<&PerWorld::fogStartDistance> fogStartDistance{};
    static constexpr WorldField<&PerWorld::fogEndDistance> fogEndDistance{};
    /// The current world's values back to the defaults.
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

/// The current world's quality level.
struct QualitySettings {
    struct PerWorld {
        int level = 3;
        int pixelLightCount = 2;
    };
    /// The ordered levels, lowest first.
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel() { return WorldContext::Current().Get<PerWorld>().level; }
    /// Moves to a level (clamped) and takes its pixel light count.
    static void SetQualityLevel(int level);
    /// Per-pixel light budget; code may change it (the level's value until then).
    static constexpr WorldField<&PerWorld::pixelLightCount> pixelLightCount{};
    static void Reset();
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
    struct PerWorld {
        bool invertCulling = false;
    };
    /// Draw front faces culled instead of back faces (mirrored cameras), in the current world.
    static constexpr WorldField<&PerWorld::invertCulling> invertCulling{};
};

}  // namespace cs
