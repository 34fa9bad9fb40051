#pragma once
// Animates single letters of its object's text mesh (bounces) and edits them in place (rotate,
// scale, move, swap). A text change rebuilds the mesh, which undoes every edit.
#include <vector>

#include "foundation/Script.h"
#include "platform/anim/AnimationCurve.h"
#include "ui/LetterEffect.h"

namespace cs {

class MeshFilter;
class TextMesh;

class TextEffects : public Script {
    CS_COMPONENT(TextEffects, Script)
public:
    static void Describe(Fields<TextEffects>& f);

    /// Bounce height over 0..1 (times 0.2 units).
    AnimationCurve bounceCurve;
    std::vector<LetterEffect> letterEffects;
    Ref<MeshFilter> meshFilter;
    Ref<TextMesh> textMesh;

    void OnEnable() override;
    void Update() override;

    /// A 1 s bounce of one letter; a bounce restarted mid-air keeps the first one's resting place.
    void BounceLetter(int letterIndex);
    /// Turns the letter in the x-y plane about its centre, counter-clockwise.
    void RotateLetter(int letterIndex, float angle);
    /// Multiplies the letter's vertices component-wise (about the mesh origin).
    void ScaleLetter(int letterIndex, const Vector3& scale);
    void MoveLetter(int letterIndex, const Vector3& offset);
    /// Exchanges the two letters' vertices, texture coordinates and triangle indices.
    void SwapLettersRender(int letterIndex1, int letterIndex2);

private:
    /// Characters of the text that own a quad in the mesh (letters beyond are ignored).
    int LetterCount() const;
    /// Copies the mesh's arrays into the scratch copies; false without a mesh.
    bool ReadMesh();
    void WriteMesh();
    template <class F>
    void EditLetter(int letterIndex, F&& edit);

    // Scratch copies, kept so an animated frame reuses their storage.
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uvs_;
    std::vector<int> triangles_;
};

}  // namespace cs
