#pragma once
// Scene-wide lighting and fog, quality levels and device facts.
#include <string>
#include <vector>

#include "platform/content/Fields.h"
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

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

template <>
struct EnumNames<ShadowQuality> {
    static constexpr EnumName<ShadowQuality> values[] = {
        {"Disable", ShadowQuality::Disable}, {"HardOnly", ShadowQuality::HardOnly}, {"All", ShadowQuality::All}};
};

/// One quality level: its name and what it switches in the renderer.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 1;  ///< point lights that shade lit materials (at most 4 are drawn)
    ShadowQuality shadows = ShadowQuality::Disable;
    int antiAliasing = 0;  ///< samples: 0, 2, 4 or 8
    bool softParticles = false;
    int vSyncCount = 1;
    bool vertexLighting = false;  ///< lit materials are lit per vertex, not per pixel
    static void Describe(Fields<QualityLevel>& f);
    bool operator==(const QualityLevel&) const = default;
};

/// The current world's quality level.
struct QualitySettings {
    struct PerWorld {
        int level = 3;
        int pixelLightCount = 2;
        std::vector<QualityLevel> levels;  ///< from content; empty: built in
        bool levelChosen = false;          ///< SetQualityLevel was called: loading levels keeps it
    };
    /// The level a world starts at when the levels file names none.
    static constexpr int kDefaultLevel = 3;
    /// The ordered levels, lowest first: the content folder's "settings/quality.json" when the
    /// render module started with one, else the built-in list (which the game's file repeats).
    static const std::vector<QualityLevel>& levels();
    static const std::vector<QualityLevel>& builtInLevels();
    /// Reads a levels file ({"levels": [...], "defaultLevel": N}, the default optional); false with
    /// "FILE: /json/path: problem" in error. defaultLevel gets the file's, else kDefaultLevel clamped
    /// to the list.
    static bool ReadLevels(const std::string& path, std::vector<QualityLevel>& out, std::string& error);
    static bool ReadLevels(const std::string& path, std::vector<QualityLevel>& out, int& defaultLevel,
                           std::string& error);
    /// Takes contentRoot's levels file when there is one: a world whose level nobody has chosen
    /// yet moves to the file's default level, a chosen level is kept (clamped); false with the
    /// error when the file is malformed.
    static bool LoadFromContent(const std::string& contentRoot, std::string& error);
    static std::vector<std::string> names();
    static int GetQualityLevel() { return WorldContext::Current().Get<PerWorld>().level; }
    /// Moves to a level (clamped) and takes its pixel light count; the level counts as chosen.
    static void SetQualityLevel(int level);
    /// Per-pixel light budget; code may change it (the level's value until then).
    static constexpr WorldField<&PerWorld::pixelLightCount> pixelLightCount{};
    /// The built-in levels at level 3 (a new world).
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
