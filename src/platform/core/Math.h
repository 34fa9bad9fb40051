/*
 * Defines plain value types with short operations inline and the longer ones implemented in
 * Math.cpp. They build on one another: the vectors and colours clamp through Mathf, quaternions
 * rotate Vector3, and Matrix4x4 joins position, rotation and scale, while bounds, rays and planes
 * are made of Vector3 fields. Normalizing something too short yields a zero vector or the identity
 * rotation instead of NaN, and other routines test for that result. Member defaults give each type
 * a usable starting value, such as identity for rotations and matrices. The functions hold no
 * hidden state.
 */
#pragma once
// Engine value types: vectors, quaternions, matrices, colours, rectangles, bounds and rays.
// Left-handed, y up: +x right, +y up, +z forward. Angles in degrees unless named otherwise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cs {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, far below the rounding step of everyday values. It serves as a
    // guard against zero, not as a tolerance for comparing results.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // A NaN fails both comparisons and passes through unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works on a falling range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. An empty
    // range returns 0 instead of dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float cur, float target, float maxDelta);
    // Using floor rather than truncation wraps negatives upwards: Repeat(-30, 360) is -30 + 360 =
    // 330. The clamp absorbs rounding at the ends, so the result can on occasion equal length
    // itself. length must not be zero.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length);
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float SmoothStep(float from, float to, float t);
    // velocity is both read and written, so each damped value needs its own variable that lives
    // across frames. The infinite default for maxSpeed turns the speed limit off.
    static float SmoothDamp(float cur, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b);
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. In all three conversions the value has to fit in an int, since the cast is undefined
    // otherwise.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of each component; use Mathf::Approximately on the parts when the values
    // come from arithmetic.
    bool operator==(const Vector2& o) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // Lengths up to 1e-5 give the zero vector, so the result is either of unit length or exactly
    // zero.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Converts implicitly with z = 0, so a Vector2 can be passed where a Vector3 is expected. The
    // way back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    // There is no range check: any index other than 0 or 1 selects z. SmoothDamp uses this to loop
    // over the axes.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vector3& o) const = default;
    explicit operator Vector2() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root, so prefer it for comparing lengths, with the limit squared as well,
    // as ClampMagnitude does.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // The exact zero returned for a very short vector is a signal: AngleAxis and LookRotation
    // check for it and fall back to identity.
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
    void Normalize() { *this = normalized(); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign. Here up cross forward is right, and right cross up
    // is forward; LookRotation depends on this.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // With t outside 0..1 this extrapolates: t = 1.5 lands half the distance beyond b.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Removes the part of v along the normal. Project returns zero for a zero normal, which leaves
    // v unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
    // planeless of scale: normal must have unit length, as the dot product is not divided by its
    // squared length. For example (1, -1, 0) against up has dot -1 and becomes (1, 1, 0).
    static Vector3 Reflect(const Vector3& dir, const Vector3& normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static float Angle(const Vector3& from, const Vector3& to);
    // Works per component, so the result may mix both inputs; Bounds uses this to find box
    // corners.
    static Vector3 Min(const Vector3& a, const Vector3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(const Vector3& a, const Vector3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    static Vector3 SmoothDamp(const Vector3& cur, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
};
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0, which makes a direction that ignores translation under a matrix. Pass 1 for
    // a point.
    constexpr Vector4(const Vector3& v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
    bool operator==(const Vector4& o) const = default;
    Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    explicit operator Vector3() const { return {x, y, z}; }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
};

struct Quaternion {
    // The default is the identity rotation. The constructor stores its values as given without
    // normalizing them, while rotating a vector assumes unit length.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Quaternion& o) const = default;
    // Inline: the animator, the transforms and the physics layer compose and rotate by the million.
    Quaternion operator*(const Quaternion& o) const {
        // The right operand is applied first: (a * b) * v equals a * (b * v). The product does not
        // commute, so a parent rotation goes on the left of its child's.
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const {
        const Vector3 q{x, y, z};
        // Expands q * v * inverse(q) for a unit quaternion into two cross products, which is
        // cheaper than two full quaternion products. A quaternion of another length would distort
        // the vector.
        const Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    /// Euler angles in degrees, applied z, then x, then y.
    Vector3 eulerAngles() const;
    Quaternion normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion this close to zero holds no usable rotation, so identity replaces it and
        // the division is avoided.
        if (m < 1e-9f) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    // Negating the vector part reverses the axis. Normalizing as well makes the result a pure
    // rotation even when the source is not of unit length.
    Quaternion inverse() const { return Quaternion{-x, -y, -z, w}.normalized(); }

    static constexpr Quaternion identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, const Vector3& axis);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Cheaper than Slerp because it blends along a straight line and then normalizes, with the
    // turning speed slightly uneven between the ends. It also takes the shorter arc.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // For unit quaternions both 1 and -1 mean the same rotation, so code comparing rotations has
    // to use the absolute value, as Angle does.
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q) { return q.inverse(); }
};

/// Column-major 4x4 matrix; m[column][row].
struct Matrix4x4 {
    // Each inner list is one column, so a translation sits in m[3][0] to m[3][2]. A new matrix is
    // the identity, and zero() has to clear it explicitly.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Arguments come as row then column, the reverse of the storage order: p(2, 3) is m[3][2].
    float& operator()(int row, int col) { return m[col][row]; }
    float operator()(int row, int col) const { return m[col][row]; }
    bool operator==(const Matrix4x4& o) const;
    // The right operand acts on a vector first, so a parent matrix multiplies its child's from the
    // left.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;     ///< with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;  ///< affine only
    // Leaves out the translation but still applies rotation and scale, so the length may change.
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // For a TRS matrix, column 3 is the position with w = 1, and columns 0 to 2 are the scaled
    // right, up and forward axes.
    Vector4 GetColumn(int c) const { return {m[c][0], m[c][1], m[c][2], m[c][3]}; }
    void SetColumn(int c, const Vector4& v) { m[c][0] = v.x; m[c][1] = v.y; m[c][2] = v.z; m[c][3] = v.w; }
    Vector4 GetRow(int r) const { return {m[0][r], m[1][r], m[2][r], m[3][r]}; }

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    // These three go through TRS with neutral values for the other parts, so they share its column
    // layout.
    static Matrix4x4 Translate(const Vector3& v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Scale(const Vector3& v) { return TRS(Vector3::zero(), Quaternion::identity(), v); }
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    /// GL-style projection of a left-handed camera space: z forward maps to clip depth -1..1.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Uses the same depth convention as Perspective: zNear maps to -1 and zFar to 1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const = default;
    // Arithmetic covers alpha too and is not clamped: white plus white has every channel, alpha
    // included, at 2. Color32::From clamps when converting.
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Multiplies channel by channel, so white leaves a colour unchanged.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    static Color Lerp(const Color& x, const Color& y, float t);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

/// 8-bit colour.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32& o) const = default;
    static Color32 From(const Color& c);
    // Dividing by 255 matches the scale used in From, so converting to Color and back returns the
    // same bytes.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// x and y are the minimum corner. With a negative width or height xMax falls below xMin, or yMax
// below yMin, and Contains matches nothing.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool operator==(const Rect& o) const = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The minimum edges are inside and the maximum edges outside, so two rectangles sharing an
    // edge do not both claim a point on it. A rectangle from 0 to 10 holds 0 but not 10.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
};

// An axis-aligned box kept as its centre and half size. The constructor takes the full size, so a
// size of (2, 4, 6) is stored as extents (1, 2, 3).
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // extents must be set first because the centre is derived from it: lo 2 and hi 10 give extents
    // 4 and centre 6.
    void SetMinMax(const Vector3& lo, const Vector3& hi) { extents = (hi - lo) * 0.5f; center = lo + extents; }
    // A default box is a single point at the origin, so growing it by (5, 5, 5) spans 0 to 5. To
    // fit a set of points, start from the first one.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    // Adding the two opposite corners is enough, because the box is aligned to the axes.
    void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    // Normalizing lets GetPoint and Plane::Raycast treat their parameter as a real distance. Code
    // that writes direction afterwards has to keep it at unit length. A zero d leaves a zero
    // direction, for which Raycast returns false.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Holds the points p where Dot(normal, p) + distance is 0. distance is therefore the negated
// offset along the normal: an upward plane through (0, 3, 0) stores -3.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    // distance reads the already normalized member, which works because normal is declared first;
    // members are initialized in declaration order.
    Plane(const Vector3& n, const Vector3& point) : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}
    /// Distance along the ray to the plane; false when parallel or behind.
    bool Raycast(const Ray& ray, float& enter) const;
    // Signed: positive on the side the normal points to. With the plane at height 3, a point at
    // height 5 gives 5 - 3 = 2.
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
};

}  // namespace cs
