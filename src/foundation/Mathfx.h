#pragma once
// Easing curves and small number helpers shared by every tween, pan, zoom, bounce and fade.
#include <vector>

#include "platform/core/Math.h"

namespace cs {

class Mathfx {
public:
    /// Clamped blend by value^2 (3 - 2 value); only the factor is clamped, not the value.
    static float Hermite(float start, float end, float value);
    /// Clamped blend by sin(value pi/2): fast start, slow end.
    static float Sinerp(float start, float end, float value);
    /// Clamped blend by 1 - cos(value pi/2): slow start, fast end.
    static float Coserp(float start, float end, float value);
    /// Spring curve that overshoots end and settles on it; not clamped.
    static float Berp(float start, float end, float value);
    /// Bounce-out curve of four parabolic arcs.
    static float Bounce(float start, float end, float value);
    /// end * value + (1 - value) * start, not clamped.
    static float Lerp(float start, float end, float value);
    /// start + (end - start) * triangle wave of value (0 at 0, 1 at 1, 0 at 2, period 2).
    static float PingPong(float start, float end, float value);
    /// Clamped blend by value^power.
    static float Exponential(float start, float end, float value, float power = 2.0f);
    /// Clamped blend by 6.75 v (1 - v)^2: reaches end at v = 1/3 and returns to start at v = 1.
    static float DragBounce(float start, float end, float value);
    /// start to middle over value 0..0.5, middle to end over 0.5..1.
    static float Parameter(float start, float middle, float end, float value);
    /// The angle brought into [-360, 360] by whole turns, then limited to [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// start < x < end.
    static bool Between(float x, float start, float end);
    static int Difference(int a, int b);
    /// value wrapped into [0, length); a length of 0 or less gives value back.
    static int Repeat(int value, int length);
    /// value wrapped into [min, max], both included; max < min gives value back.
    static int RepeatRange(int value, int min, int max);
    /// Takes (max - min) off while value is above max; below min, or with max <= min, it stays as it is.
    static float Repeat(float value, float min, float max);
    /// Index of the point nearest to origin (the first of equals); -1 for no points.
    static int FindClosestPoint(const Vector3& origin, const std::vector<Vector3>& points);
    /// The point turned about pivot by angle degrees counter-clockwise.
    static Vector2 RotateAround(Vector2 point, Vector2 pivot, float angle);
    /// A uniform draw from [min, max] with a random sign.
    static float RandomSign(float min, float max);
    static float Greater(float a, float b);

    /// Triangle wave: 0 at t = 0, 1 at t = 1, 0 at t = 2.
    static float Triangle(float t);
};

}  // namespace cs
