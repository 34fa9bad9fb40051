#pragma once
// Text drawn from a bitmap-font atlas into the mesh of its object's MeshFilter and drawn by its
// MeshRenderer (both added when missing): one quad per character of the text, in text order (the
// character at index i owns vertices and uvs 4i..4i+3 and indices 6i..6i+5; spaces and line breaks
// get an empty quad). The mesh is rebuilt whenever the text changes, undoing edits made to it.
// Until the component wakes, changes only mark the mesh stale: it is built on wake or on the first
// read of its mesh or bounds (also through its renderer), so labels measured by other components
// during load have their real size whatever the wake order.
// The quads face -z, towards a camera looking along +z. One font pixel measures
// characterSize * 0.1 * size / font pixel size world units, size being fontSize or 13 when 0.
#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cs {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Component {
    CS_COMPONENT(TextMesh, Component)
public:
    static void Describe(Fields<TextMesh>& f);
    TextMesh();

    const std::string& text() const { return text_; }
    /// Rebuilds the mesh when the text differs.
    void SetText(const std::string& t);
    Color color() const { return color_; }
    void SetColor(const Color& c);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; Rebuild(); }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; Rebuild(); }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s) { characterSize_ = s; Rebuild(); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s; Rebuild(); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; Rebuild(); }
    float offsetZ() const { return offsetZ_; }
    void SetOffsetZ(float z) { offsetZ_ = z; Rebuild(); }
    std::shared_ptr<Font> font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f);

    /// The text's mesh (also its MeshFilter's own mesh), built first when stale.
    Mesh& mesh() {
        EnsureBuilt();
        return *mesh_;
    }
    /// The renderer drawing the text (its bounds enclose the text in world space).
    MeshRenderer* renderer() const { return renderer_.get(); }
    Bounds bounds() const;
    /// Attaches the mesh to the object's filter and renderer and builds it when stale.
    void EnsureBuilt() const;
    /// Room in the mesh for texts of up to n characters, so showing one later allocates nothing.
    void ReserveCharacters(size_t n);
    /// Number of times the mesh was rebuilt (text, font or layout changes).
    int rebuildCount() const { return rebuilds_; }

    void Awake() override;

private:
    void Rebuild();
    void Attach();
    std::string text_;
    Color color_{1, 1, 1, 1};
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    float characterSize_ = 1.0f;
    int fontSize_ = 0;
    float lineSpacing_ = 1.0f;
    float offsetZ_ = 0.0f;
    std::shared_ptr<Font> font_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    Ref<MeshFilter> filter_;
    Ref<MeshRenderer> renderer_;
    int rebuilds_ = 0;
    bool stale_ = true;  ///< changed since the last build
};

}  // namespace cs
