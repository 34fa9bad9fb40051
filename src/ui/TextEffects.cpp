/*
 * Changes single letters of a text mesh, taking four vertices per letter. An edit copies the mesh
 * into scratch arrays, alters the letter's share and writes the arrays back. BounceLetter only
 * queues an effect; Update moves the queued letters each frame and drops effects whose time is up.
 * OnEnable has to find the mesh filter and the text first, since without them the letter count is
 * 0 and edits are ignored.
 */
#include "ui/TextEffects.h"

#include <algorithm>

#include "foundation/Mathfx.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(TextEffects)

void TextEffects::Describe(Fields<TextEffects>& f) { f.Add("bounceCurve", &TextEffects::bounceCurve); }

void TextEffects::OnEnable() {
    meshFilter = GetComponent<MeshFilter>();
    textMesh = GetComponent<TextMesh>();
    letterEffects.clear();
}

int TextEffects::LetterCount() const {
    if (!textMesh || !meshFilter) return 0;
    const Mesh* mesh = meshFilter->sharedMesh().get();
    const int quads = mesh ? mesh->vertexCount() / 4 : 0;
    // Text and mesh can differ in length, so the smaller count holds: 5 characters and 12 vertices
    // give 3 letters.
    return std::min(static_cast<int>(textMesh->text().size()), quads);
}

bool TextEffects::ReadMesh() {
    Mesh* mesh = meshFilter ? meshFilter->mesh() : nullptr;
    if (!mesh) return false;
    vertices_.assign(mesh->vertices().begin(), mesh->vertices().end());
    uvs_.assign(mesh->uv().begin(), mesh->uv().end());
    const std::vector<int>& tris = mesh->GetTriangles(0);
    triangles_.assign(tris.begin(), tris.end());
    return true;
}

void TextEffects::WriteMesh() {
    Mesh* mesh = meshFilter ? meshFilter->mesh() : nullptr;
    if (!mesh) return;
    mesh->SetVertices(vertices_);
    mesh->SetUVs(uvs_);
    // Triangles go back as well because SwapLettersRender exchanges them.
    mesh->MutableTriangles(0).assign(triangles_.begin(), triangles_.end());
    mesh->MarkChanged();
}

template <class F>
void TextEffects::EditLetter(int letterIndex, F&& edit) {
    // An index outside the text would reach past the mesh's arrays: it is ignored.
    if (letterIndex < 0 || letterIndex >= LetterCount() || !ReadMesh()) return;
    // Letter 2, for example, owns vertices 8 to 11.
    for (int k = 0; k < 4; ++k) edit(vertices_[static_cast<size_t>(letterIndex * 4 + k)]);
    WriteMesh();
}

void TextEffects::BounceLetter(int letterIndex) {
    if (letterIndex < 0 || letterIndex >= LetterCount() || !ReadMesh()) return;
    LetterEffect fresh;
    fresh.effect = LetterEffectType::Bounce;
    fresh.letterNum = letterIndex;
    for (int k = 0; k < 4; ++k) fresh.startVertices[k] = vertices_[static_cast<size_t>(letterIndex * 4 + k)];
    fresh.targetVertices = fresh.startVertices;
    // If the letter is already bouncing, the vertices just read include its lift. The resting
    // place is therefore taken over from the running effect, or each restart would raise the
    // letter for good.
    for (LetterEffect& e : letterEffects) {
        if (e.letterNum != letterIndex) continue;
        e.time = e.length + 0.01f;  // dropped after the next frame step
        fresh.targetVertices = e.targetVertices;
    }
    // The new effect goes to the back: on the frame it shares with the one it replaces, its y is
    // written last and wins.
    letterEffects.push_back(fresh);
}

void TextEffects::Update() {
    if (letterEffects.empty() || !ReadMesh()) return;
    const int letters = LetterCount();
    for (LetterEffect& e : letterEffects) {
        // A text that has become shorter can leave an effect past the last letter, which would
        // index beyond the arrays.
        if (e.letterNum >= letters) {
            Log::Error("Text effect letter number is longer then the text string!");
            continue;
        }
        if (e.effect == LetterEffectType::Bounce) {
            // The lift is added to the stored resting y, not to the current one, so it does not
            // build up over frames. A curve value of 0.5 lifts by 0.1.
            const float lift = bounceCurve.Evaluate(e.time / e.length) * 0.2f;
            for (int k = 0; k < 4; ++k)
                vertices_[static_cast<size_t>(e.letterNum * 4 + k)].y = e.targetVertices[k].y + lift;
        }
        e.time += Time::deltaTime;
    }
    WriteMesh();
    std::erase_if(letterEffects, [](const LetterEffect& e) { return e.time > e.length; });
    // Dropping the effects that were out of range keeps their error to one log line each.
    std::erase_if(letterEffects, [letters](const LetterEffect& e) { return e.letterNum >= letters; });
}

void TextEffects::RotateLetter(int letterIndex, float angle) {
    if (letterIndex < 0 || letterIndex >= LetterCount() || !ReadMesh()) return;
    const size_t base = static_cast<size_t>(letterIndex) * 4;
    const Vector3 a = vertices_[base], c = vertices_[base + 2];
    // Vertices 0 and 2 serve as opposite corners, so their midpoint is the centre: (0, 0) and (2,
    // 4) give (1, 2).
    const Vector2 pivot{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f};
    for (size_t k = base; k < base + 4; ++k) {
        const Vector2 p = Mathfx::RotateAround({vertices_[k].x, vertices_[k].y}, pivot, angle);
        vertices_[k] = {p.x, p.y, vertices_[k].z};
    }
    WriteMesh();
}

void TextEffects::ScaleLetter(int letterIndex, const Vector3& scale) {
    // Positions scale along with size: a vertex at x 3 scaled by 2 moves to x 6.
    EditLetter(letterIndex, [&](Vector3& v) { v = Vector3(v.x * scale.x, v.y * scale.y, v.z * scale.z); });
}

void TextEffects::MoveLetter(int letterIndex, const Vector3& offset) {
    EditLetter(letterIndex, [&](Vector3& v) { v += offset; });
}

void TextEffects::SwapLettersRender(int letterIndex1, int letterIndex2) {
    const int letters = LetterCount();
    if (letterIndex1 < 0 || letterIndex2 < 0 || letterIndex1 >= letters || letterIndex2 >= letters) return;
    // The array sizes are checked before the first exchange, so a swap is done whole or not at
    // all.
    if (!ReadMesh() || triangles_.size() < static_cast<size_t>(letters) * 6 || uvs_.size() < vertices_.size()) return;
    const size_t a = static_cast<size_t>(letterIndex1), b = static_cast<size_t>(letterIndex2);
    for (size_t k = 0; k < 4; ++k) {
        std::swap(vertices_[a * 4 + k], vertices_[b * 4 + k]);
        std::swap(uvs_[a * 4 + k], uvs_[b * 4 + k]);
    }
    // Six indices form a letter's two triangles; letter 3 owns entries 18 to 23.
    for (size_t k = 0; k < 6; ++k) std::swap(triangles_[a * 6 + k], triangles_[b * 6 + k]);
    WriteMesh();
}

}  // namespace cs
