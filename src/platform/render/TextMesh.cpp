/*
 * Turns a string into a mesh of quads, laying it out in font pixels and scaling to world units
 * only as vertices are written. Layout setters store their value and call Rebuild; the colour one
 * repaints the vertices in place. While filter_ is empty Rebuild only sets stale_, and EnsureBuilt
 * later attaches filter and renderer and catches up with one build, however many setters ran
 * before. The whole block is measured first, because anchor and alignment need its size before any
 * quad is placed.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cs {

namespace {
/// Characters each text mesh has room for before its arrays grow.
constexpr size_t kReservedGlyphs = 8;
}  // namespace

// Rebuild splits the number behind an anchor into a row and a column, so these names must stay
// tied to values counted row by row, three to a row.
template <>
struct EnumNames<TextAnchor> {
    static constexpr EnumName<TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};
template <>
struct EnumNames<TextAlignment> {
    static constexpr EnumName<TextAlignment> values[] = {
        {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
};

void TextMesh::Describe(Fields<TextMesh>& f) {
    f.Property("font", &TextMesh::font, &TextMesh::SetFont);
    f.Property("characterSize", &TextMesh::characterSize, &TextMesh::SetCharacterSize);
    f.Property("fontSize", &TextMesh::fontSize, &TextMesh::SetFontSize);
    f.Property("lineSpacing", &TextMesh::lineSpacing, &TextMesh::SetLineSpacing);
    f.Property("offsetZ", &TextMesh::offsetZ, &TextMesh::SetOffsetZ);
    f.Property("anchor", &TextMesh::anchor, &TextMesh::SetAnchor);
    f.Property("alignment", &TextMesh::alignment, &TextMesh::SetAlignment);
    f.Property("color", &TextMesh::color, &TextMesh::SetColor);
    f.Property("text", &TextMesh::text, &TextMesh::SetText);
}

TextMesh::TextMesh() {
    mesh_->name = "Text";
    font_ = Font::Default();
}

void TextMesh::Awake() { EnsureBuilt(); }

void TextMesh::EnsureBuilt() const {
    // Reading a label's size must not depend on whether it woke yet: attach and build now.
    auto* self = const_cast<TextMesh*>(this);
    self->Attach();
    if (stale_) self->Rebuild();
}

void TextMesh::Attach() {
    if (filter_ && renderer_) return;
    GameObject* go = gameObject();
    MeshFilter* f = go->GetComponent<MeshFilter>();
    if (!f) f = go->AddComponent<MeshFilter>();
    MeshRenderer* r = go->GetComponent<MeshRenderer>();
    if (!r) r = go->AddComponent<MeshRenderer>();
    // A material already set on the renderer wins; the font's own only fills an empty list.
    if (r->sharedMaterials().empty()) r->SetSharedMaterial(font_->material());
    filter_ = f;
    renderer_ = r;
}

Bounds TextMesh::bounds() const {
    EnsureBuilt();
    return renderer_ ? renderer_->bounds() : Bounds(transform()->position(), Vector3::zero());
}

void TextMesh::SetText(const std::string& t) {
    // Equal text is skipped only after a first build, as until then the mesh may still be missing.
    if (t == text_ && rebuilds_ > 0) return;
    text_ = t;
    Rebuild();
}

void TextMesh::SetColor(const Color& c) {
    color_ = c;
    // Positions do not depend on colour, so no layout is redone. Before the first build there are
    // no vertices to paint, and Rebuild picks up color_ itself.
    for (Color& k : mesh_->MutableColors()) k = c;
    mesh_->MarkChanged();
}

void TextMesh::SetFont(std::shared_ptr<Font> f) {
    MeshRenderer* r = renderer_.get();
    // Compared before font_ changes: only a renderer still showing the old font's material is
    // switched to the new one, so a custom material survives a font change.
    bool usedFontMaterial = r && font_ && r->sharedMaterial() == font_->material();
    font_ = f ? std::move(f) : Font::Default();
    if (usedFontMaterial) r->SetSharedMaterial(font_->material());
    Rebuild();
}

void TextMesh::ReserveCharacters(size_t n) {
    Mesh& mesh = *mesh_;
    mesh.MutableVertices().reserve(n * 4);
    mesh.MutableNormals().reserve(n * 4);
    mesh.MutableColors().reserve(n * 4);
    mesh.MutableUVs().reserve(n * 4);
    mesh.MutableTriangles(0).reserve(n * 6);
}

void TextMesh::Rebuild() {
    if (!filter_) {  // not attached yet: build when woken or first read
        stale_ = true;
        return;
    }
    stale_ = false;
    ++rebuilds_;
    const Font& f = *font_;
    float size = fontSize_ > 0 ? static_cast<float>(fontSize_) : 13.0f;
    // With characterSize_ 1, fontSize_ 0 and a font of 26 pixels this gives 1 * 0.1 * 13 / 26 =
    // 0.05 units per font pixel.
    float scale = characterSize_ * 0.1f * size / static_cast<float>(f.pixelSize);
    float lineH = f.lineHeight * lineSpacing_;
    const size_t n = text_.size();

    // Line widths (font pixels) for alignment.
    int lines = 1;
    float blockW = 0, w = 0;
    for (char c : text_) {
        if (c == '\n') {
            blockW = std::max(blockW, w);
            w = 0;
            ++lines;
        } else {
            w += f.GetGlyph(c).advance;
        }
    }
    // The last line has no break after it, so its width is counted here.
    blockW = std::max(blockW, w);
    float blockH = lineH * static_cast<float>(lines);
    // MiddleRight is 5: column 2 and row 1, so the block starts a full width left of the object
    // and its top lies half a height above it.
    int col = static_cast<int>(anchor_) % 3, row = static_cast<int>(anchor_) / 3;
    float originX = -blockW * 0.5f * static_cast<float>(col);
    float originY = blockH * 0.5f * static_cast<float>(row);  // top of the block

    Mesh& mesh = *mesh_;
    auto& v = mesh.MutableVertices();
    auto& nrm = mesh.MutableNormals();
    auto& cols = mesh.MutableColors();
    auto& uv = mesh.MutableUVs();
    auto& tri = mesh.MutableTriangles(0);
    // Room for a few characters more than the first text, so a clock or a score gaining a digit
    // in play does not grow the arrays.
    const size_t room = std::max(n, kReservedGlyphs);
    v.reserve(room * 4);
    nrm.reserve(room * 4);
    cols.reserve(room * 4);
    uv.reserve(room * 4);
    tri.reserve(room * 6);
    v.resize(n * 4);
    nrm.assign(n * 4, Vector3{0, 0, -1});
    cols.assign(n * 4, color_);
    uv.resize(n * 4);
    tri.resize(n * 6);

    auto lineWidthFrom = [&](size_t start) {
        float lw = 0;
        for (size_t k = start; k < n && text_[k] != '\n'; ++k) lw += f.GetGlyph(text_[k]).advance;
        return lw;
    };
    // The slack is shared out by alignment: a 60 pixel line in a 100 pixel block moves right by 0,
    // 20 or 40 for left, centre or right.
    float penX = originX + (blockW - lineWidthFrom(0)) * 0.5f * static_cast<float>(alignment_);
    float baseline = originY - f.ascent;
    for (size_t i = 0; i < n; ++i) {
        char c = text_[i];
        Vector3* q = &v[i * 4];
        Vector2* t = &uv[i * 4];
        int b = static_cast<int>(i * 4);
        int* k = &tri[i * 6];
        // Two triangles share corner b and its opposite b + 2; the third character (i = 2) gets 8,
        // 9, 10 and 8, 10, 11.
        k[0] = b; k[1] = b + 1; k[2] = b + 2; k[3] = b; k[4] = b + 2; k[5] = b + 3;
        if (c == '\n') {
            baseline -= lineH;
            penX = originX + (blockW - lineWidthFrom(i + 1)) * 0.5f * static_cast<float>(alignment_);
            Vector3 p{penX * scale, baseline * scale, offsetZ_};
            q[0] = q[1] = q[2] = q[3] = p;
            t[0] = t[1] = t[2] = t[3] = Vector2{};
            continue;
        }
        const Glyph& g = f.GetGlyph(c);
        // Blank glyphs collapse to a point at their lower left corner but still move the pen.
        bool visible = c != ' ' && g.width > 0;
        float x0 = penX + g.minX, y0 = baseline + g.minY;
        float x1 = visible ? x0 + g.width : x0, y1 = visible ? y0 + g.height : y0;
        q[0] = {x0 * scale, y0 * scale, offsetZ_};
        q[1] = {x0 * scale, y1 * scale, offsetZ_};
        q[2] = {x1 * scale, y1 * scale, offsetZ_};
        q[3] = {x1 * scale, y0 * scale, offsetZ_};
        t[0] = {g.uv.x, g.uv.y};
        t[1] = {g.uv.x, g.uv.yMax()};
        t[2] = {g.uv.xMax(), g.uv.yMax()};
        t[3] = {g.uv.xMax(), g.uv.y};
        penX += g.advance;
    }
    mesh.RecalculateBounds();
    mesh.MarkChanged();
    if (MeshFilter* f = filter_.get(); f && f->sharedMesh() != mesh_) f->SetMesh(mesh_);
}

CS_REGISTER_COMPONENT(TextMesh)

}  // namespace cs
