/*
 * Draws a fading ribbon behind a moving object. Each LateUpdate first updates the list of points,
 * adding the current position while emit is set, and then, on some frames, turns the list into a
 * camera-facing strip. Rebuilding also shrinks the points, and those shrunk to nothing are dropped
 * at the next update, so the tail disappears by itself.
 */
#include "players/SwipeRenderer.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/MeshRenderer.h"

namespace cs {

CS_REGISTER_COMPONENT(SwipeRenderer)

void SwipeRenderer::Describe(Fields<SwipeRenderer>& f) {
    f.Add("material", &SwipeRenderer::material).Add("uvLengthScale", &SwipeRenderer::uvLengthScale);
}

void SwipeRenderer::Awake() {
    points.clear();
    points.reserve(256);
    if (GameObject* cam = GameObject::FindWithTag("UICamera")) cameraTransform = cam->transform();
    // The mesh sits on an object of its own because its vertices are world positions and must not
    // move with this transform.
    GameObject* trail = GameObject::Create("Trail (" + gameObject()->name() + ")");
    trail->SetLayer(gameObject()->layer());
    meshFilter = trail->AddComponent<MeshFilter>();
    MeshRenderer* r = trail->AddComponent<MeshRenderer>();
    if (material) {
        r->SetSharedMaterial(material);
        r->material()->SetRenderQueue(3001);
    }
    trailObject = trail;
}

// The ribbon goes with the component, and so does the object that drew it.
void SwipeRenderer::OnDestroy() {
    if (GameObject* t = trailObject.get()) Destroy(t);
    Destroy(gameObject());
}

// Affects drawing only: points are still collected and shrunk while the ribbon is hidden.
void SwipeRenderer::SetRendererOn(bool on) {
    if (GameObject* t = trailObject.get())
        if (MeshRenderer* r = t->GetComponent<MeshRenderer>()) r->SetEnabled(on);
}

void SwipeRenderer::Show() { SetRendererOn(true); }
void SwipeRenderer::Hide() { SetRendererOn(false); }

void SwipeRenderer::LateUpdate() {
    UpdatePoints();
    // Limits how often the mesh is rebuilt. With frames of 0.02 the counter passes 0.005 after one
    // frame, so every second frame rebuilds.
    if (deltaTime > 0.005f) {
        Rebuild();
        deltaTime = 0.0f;
    } else {
        deltaTime += Utilityx::DeltaTime();
    }
}

void SwipeRenderer::UpdatePoints() {
    if (emit) {
        // Runs before the new point is added, so the newest gap is filled on the next emitting
        // frame.
        if (points.size() > 2) {
            // Fill every gap above 0.05 with midpoints.
            for (size_t i = 0; i + 1 < points.size();) {
                const Point& a = points[i];
                const Point& b = points[i + 1];
                if ((b.position - a.position).magnitude() > 0.05f) {
                    // The index stays put, so the first half is tested again. A gap of 0.16 is
                    // split to 0.08 and then 0.04, ending with three new points.
                    points.insert(points.begin() + static_cast<long>(i) + 1,
                                  Point{(a.position + b.position) * 0.5f, false, (a.size + b.size) * 0.5f});
                } else {
                    ++i;
                }
            }
        }
        points.push_back({transform()->position(), false, 0.12f});
    } else if (lastFrameEmit && !points.empty()) {
        // Marks the end of a stroke once, on the frame emit goes off, so no quad joins this point
        // to the next.
        points.back().lineBreak = true;
    }
    lastFrameEmit = emit;
    std::erase_if(points, [](const Point& p) { return p.size < 0.001f; });
}

void SwipeRenderer::Rebuild() {
    MeshFilter* mf = meshFilter.get();
    if (!mf) return;
    Mesh* mesh = mf->mesh();
    const size_t n = points.size();
    if (n < 2) {
        // Removes the last ribbon, which would otherwise stay on screen.
        mesh->Clear();
        return;
    }
    vertices_.assign(2 * n, Vector3{});
    colors_.assign(2 * n, Color{1, 1, 1, 1});
    uvs_.assign(2 * n, Vector2{});
    // Segments skipped at a line break keep their zero indices, which form triangles without area
    // and draw nothing.
    triangles_.assign(6 * (n - 1), 0);
    const Vector3 cam = cameraTransform ? cameraTransform->position() : Vector3{0, 0, -10};
    const float shrink = 0.4f * Utilityx::DeltaTime();
    float length = 0.0f;
    for (size_t j = 0; j < n; ++j) {
        Point& p = points[j];
        const Vector3 d = j == 0 ? points[1].position - points[0].position : p.position - points[j - 1].position;
        // Perpendicular to both the path and the view, so the strip turns its width to the camera.
        const Vector3 side = Vector3::Cross(d, cam - p.position).normalized();
        vertices_[2 * j] = p.position + side * (p.size * 0.5f);
        vertices_[2 * j + 1] = p.position - side * (p.size * 0.5f);
        uvs_[2 * j] = {length * uvLengthScale, 0.0f};
        uvs_[2 * j + 1] = {length * uvLengthScale, 1.0f};
        if (j > 0 && !points[j - 1].lineBreak) {
            const int v = static_cast<int>(2 * j);
            const size_t t = 6 * (j - 1);
            triangles_[t] = v - 2;
            triangles_[t + 1] = v - 1;
            triangles_[t + 2] = v;
            triangles_[t + 3] = v + 1;
            triangles_[t + 4] = v;
            triangles_[t + 5] = v - 1;
            // The cheaper mode adds the squared distance: a step of 0.04 adds 0.0016.
            length += higherQualityUVs ? d.magnitude() : d.sqrMagnitude();
        }
        // Shrinks after the vertices are written, so the change shows at the next rebuild. With
        // frames of 0.02 a point loses 0.008 each time and lasts about 15 rebuilds from 0.12.
        p.size -= shrink;
        if (p.size < 0.001f) p.size = 0.0f;
    }
    // Clearing first keeps old indices from pointing past a shorter vertex list.
    mesh->Clear();
    mesh->SetVertices(vertices_);
    mesh->SetColors(colors_);
    mesh->SetUVs(uvs_);
    mesh->SetTriangles(triangles_);
}

}  // namespace cs
