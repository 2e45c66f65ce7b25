/*
 * Geometry for boxes, spheres and capsules. MakeWorldShape turns a local shape and its transform
 * into a WorldShape, and the other entry points take that as input: ComputeExtent for its bounding
 * box, OverlapAny for touching tests, Cast for rays and swept spheres. A box is handled by moving
 * the other operand into the box's own frame, where it is centred at the origin with its faces
 * along the axes. Casts grow the target by the swept radius and trace the centre as a ray. Nothing
 * is kept between calls, so results depend on the arguments alone.
 */
#include "engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Guards divisions against near-zero divisors. Against a squared length it means a length of about
// one millionth, while in the slab tests it is compared with a direction component itself.
constexpr float kParallel = 1e-12f;

// Component i of a vector; with a constant i the compiler folds it to a plain member access.
inline float At(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

// Projects p on the line and clamps to the ends. A capsule whose halfSegment is 0 has coincident
// ends, so the length check returns a before the division.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len2 = Dot(ab, ab);
  if (len2 <= kParallel) return a;
  const float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (closest points of two segments).
float SegmentSegmentSqr(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  const Vector3 d1 = q1 - p1;
  const Vector3 d2 = q2 - p2;
  const Vector3 r = p1 - p2;
  const float a = Dot(d1, d1);
  const float e = Dot(d2, d2);
  const float f = Dot(d2, r);
  // s runs along the first segment and t along the second, both from 0 to 1. Each zero-length
  // segment is treated as a point, which keeps a and e out of the divisors below when they are
  // tiny.
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kParallel && e <= kParallel) return Dot(r, r);
  if (a <= kParallel) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Dot(d1, r);
    if (e <= kParallel) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments have no unique closest pair, so s starts at 0 and the clamping of t
      // corrects it. Take (0,0,0)-(2,0,0) and (3,1,0)-(5,1,0): s = 0 gives t = -1.5, t becomes 0,
      // s is recomputed as 6/4 and clamped to 1, and the squared distance is 2.
      s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        // Once t is pinned to an end, the old s no longer belongs to it, so s is solved again for
        // that end point.
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vector3 c1 = p1 + d1 * s;
  const Vector3 c2 = p2 + d2 * t;
  return (c1 - c2).sqrMagnitude();
}

void CapsuleEnds(const WorldShape& s, Vector3& a, Vector3& b) {
  a = s.center - s.axis[0] * s.halfSegment;
  b = s.center + s.axis[0] * s.halfSegment;
}

// Box-local coordinates of a world point. These small helpers are inlined into the casts, which
// run them for nearly every candidate.
[[gnu::always_inline]] inline Vector3 ToLocal(const WorldShape& box, Vector3 p) {
  const Vector3 d = p - box.center;
  if (box.aligned) return d;
  return {Dot(d, box.axis[0]), Dot(d, box.axis[1]), Dot(d, box.axis[2])};
}
// Directions are only rotated; subtracting the centre here would corrupt them.
[[gnu::always_inline]] inline Vector3 ToLocalDir(const WorldShape& box, Vector3 d) {
  if (box.aligned) return d;
  return {Dot(d, box.axis[0]), Dot(d, box.axis[1]), Dot(d, box.axis[2])};
}
[[gnu::always_inline]] inline Vector3 ToWorld(const WorldShape& box, Vector3 p) {
  if (box.aligned) return box.center + p;
  return box.center + box.axis[0] * p.x + box.axis[1] * p.y + box.axis[2] * p.z;
}
[[gnu::always_inline]] inline Vector3 ToWorldDir(const WorldShape& box, Vector3 d) {
  if (box.aligned) return d;
  return box.axis[0] * d.x + box.axis[1] * d.y + box.axis[2] * d.z;
}

// h must have no negative component, because std::clamp requires its low bound not to exceed its
// high one.
[[gnu::always_inline]] inline Vector3 ClampToBox(Vector3 p, Vector3 h) {
  return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

[[gnu::always_inline]] inline float SqrDistToBox(Vector3 p, Vector3 h) { return (p - ClampToBox(p, h)).sqrMagnitude(); }

// Clips the segment p0 + (p1 - p0) t, t in [0, 1], against the box; true if any part is inside.
bool SegmentHitsBox(Vector3 p0, Vector3 p1, Vector3 h) {
  const Vector3 d = p1 - p0;
  float t0 = 0.0f;
  float t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float di = At(d, i);
    const float pi = At(p0, i);
    const float hi = At(h, i);
    if (std::fabs(di) <= kParallel) {
      // A segment that does not move along this axis is either within the slab for its whole
      // length or never, so the other axes decide.
      if (pi < -hi || pi > hi) return false;
      continue;
    }
    float a = (-hi - pi) / di;
    float b = (hi - pi) / di;
    if (a > b) std::swap(a, b);
    // Keeps the part of the segment inside all slabs so far. With x from -3 to 3 and a half size
    // of 1, t is narrowed to 1/3..2/3. A single shared point still counts as a hit.
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

// Squared distance from a segment to an axis-aligned box at the origin. The distance to a
// convex set is convex along the segment, so a golden-section search finds its minimum.
float SegmentBoxSqr(Vector3 p0, Vector3 p1, Vector3 h) {
  if (SegmentHitsBox(p0, p1, h)) return 0.0f;
  const Vector3 d = p1 - p0;
  constexpr float kInvPhi = 0.6180339887f;
  float lo = 0.0f;
  float hi = 1.0f;
  // Golden-section probes sit at about 0.382 and 0.618 of the interval. After either end is cut
  // off, the surviving probe falls where the other probe of the smaller interval belongs, so each
  // round needs just one new distance.
  float x1 = hi - (hi - lo) * kInvPhi;
  float x2 = lo + (hi - lo) * kInvPhi;
  float f1 = SqrDistToBox(p0 + d * x1, h);
  float f2 = SqrDistToBox(p0 + d * x2, h);
  // Each round keeps about 0.618 of the interval, so 48 rounds shrink it to roughly 1e-10, finer
  // than a float can resolve near 1.
  for (int i = 0; i < 48; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - (hi - lo) * kInvPhi;
      f1 = SqrDistToBox(p0 + d * x1, h);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + (hi - lo) * kInvPhi;
      f2 = SqrDistToBox(p0 + d * x2, h);
    }
  }
  // The probes only approach the ends of the segment, so the ends are measured too in case the
  // minimum lies at one of them.
  return std::min({f1, f2, SqrDistToBox(p0, h), SqrDistToBox(p1, h)});
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  if (a.aligned && b.aligned) {
    const Vector3 t = b.center - a.center;
    return std::fabs(t.x) <= a.half.x + b.half.x && std::fabs(t.y) <= a.half.y + b.half.y &&
           std::fabs(t.z) <= a.half.z + b.half.z;
  }
  // Two nearly parallel edges have a cross product close to zero, and rounding could then report a
  // false gap. The small addition to absR widens the projected sizes, so doubtful cases count as
  // overlapping.
  constexpr float kEps = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kEps;
    }
  }
  const Vector3 tw = b.center - a.center;
  // The offset between centres in a's frame. Together with r, which holds b's axes in that frame,
  // it lets the 15 candidate axes be tested without further world-space work.
  const float t[3] = {Dot(tw, a.axis[0]), Dot(tw, a.axis[1]), Dot(tw, a.axis[2])};
  const float ha[3] = {a.half.x, a.half.y, a.half.z};
  const float hb[3] = {b.half.x, b.half.y, b.half.z};
  // Face axes of a, then those of b. One axis on which the centres are further apart than the
  // summed projections proves separation.
  for (int i = 0; i < 3; ++i) {
    const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb[j]) return false;
  }
  // Cross products of one edge from each box catch boxes that are apart edge to edge though no
  // face axis separates them. The axes are not normalised, which is harmless because both sides of
  // the comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBox(Vector3 c, float radius, const WorldShape& box) {
  return SqrDistToBox(ToLocal(box, c), box.half) <= radius * radius;
}

bool CapsuleBox(const WorldShape& cap, const WorldShape& box) {
  Vector3 a;
  Vector3 b;
  CapsuleEnds(cap, a, b);
  return SegmentBoxSqr(ToLocal(box, a), ToLocal(box, b), box.half) <= cap.radius * cap.radius;
}

// First t in [0, maxT] where the ray (unit d) touches the sphere; the ray starts outside it.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float radius, float maxT, float& t) {
  const Vector3 m = o - c;
  const float b = Dot(m, d);
  const float cc = Dot(m, m) - radius * radius;
  // Outside the sphere and heading away from it: the roots would lie behind the start, and the
  // clamp to 0 below would turn them into a false hit.
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // The smaller root is the entry. From 5 units before the centre with radius 1, b = -5 and cc =
  // 24, so disc = 1 and t = 4.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return t <= maxT;
}

// First t in [0, maxT] where the ray (unit d) touches the capsule around segment ab; the ray
// starts outside the capsule.
bool RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float radius, float maxT, float& t) {
  bool hit = false;
  float best = maxT;
  const Vector3 w = b - a;
  const float len = w.magnitude();
  if (len > 1e-7f) {
    const Vector3 u = w / len;
    const Vector3 m = o - a;
    const float md = Dot(m, u);
    const float nd = Dot(d, u);
    // Removing the part along the axis leaves a two-dimensional problem: a ray against a circle,
    // which stands for the infinite cylinder.
    const Vector3 mp = m - u * md;
    const Vector3 dp = d - u * nd;
    const float qa = Dot(dp, dp);
    const float qb = Dot(mp, dp);
    const float qc = Dot(mp, mp) - radius * radius;
    // A ray parallel to the axis, or one that starts within the infinite cylinder but beyond an
    // end, can first meet the capsule only at an end sphere.
    if (qa > kParallel && qc > 0.0f) {
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float tc = (-qb - std::sqrt(disc)) / qa;
        // Position of the contact along the axis. Outside 0..len the cylinder's surface is not
        // part of the capsule, and the end spheres decide.
        const float s = md + nd * tc;
        if (tc >= 0.0f && tc <= best && s >= 0.0f && s <= len) {
          best = tc;
          hit = true;
        }
      }
    }
  }
  float ts;
  // best is passed as the limit, so an end sphere replaces an earlier hit only if it is no further
  // away. t is written only when something was hit.
  if (RaySphere(o, d, a, radius, best, ts)) {
    best = ts;
    hit = true;
  }
  if (RaySphere(o, d, b, radius, best, ts)) {
    best = ts;
    hit = true;
  }
  if (hit) t = best;
  return hit;
}

// dir must be of unit length, since t is reported as a distance. hit is left untouched when the
// result is false.
bool CastBox(const WorldShape& box, Vector3 origin, Vector3 dir, float radius, float maxDistance, CastHit& hit) {
  const Vector3 lo = ToLocal(box, origin);
  const Vector3 ld = ToLocalDir(box, dir);
  const float o[3] = {lo.x, lo.y, lo.z};
  const float d[3] = {ld.x, ld.y, ld.z};
  const float h[3] = {box.half.x, box.half.y, box.half.z};
  // Slab test against the box grown by the radius. A ray that starts inside is caught by
  // the slabs (no entry axis); a sphere is checked against the rounded box first.
  if (radius > 0.0f && SqrDistToBox(lo, box.half) <= radius * radius) return false;
  // Starting at 0 means that a slab the ray is already inside sets no entry axis. With half size
  // 1, radius 0.5, start -5 and direction +1, the slab is entered at 3.5 and left at 6.5.
  float tEnter = 0.0f;
  float tExit = maxDistance;
  int entryAxis = -1;
  for (int i = 0; i < 3; ++i) {
    const float e = h[i] + radius;
    if (std::fabs(d[i]) <= kParallel) {
      if (o[i] < -e || o[i] > e) return false;
      continue;
    }
    const float inv = Reciprocal(d[i]);
    float t1 = (-e - o[i]) * inv;
    float t2 = (e - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      entryAxis = i;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  if (radius == 0.0f && entryAxis < 0) return false;  // the ray starts inside
  // entryAxis stays -1 only when a sphere starts inside the grown box beside an edge or corner,
  // which the edge tests below handle.
  float p[3] = {o[0] + d[0] * tEnter, o[1] + d[1] * tEnter, o[2] + d[2] * tEnter};
  // Counts the coordinates of the entry point beyond the original box: one means beside a face,
  // two beside an edge, three beside a corner. The grown box has sharp corners where the rounded
  // one does not, so with two or more the slab distance may be too short.
  int outside = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(p[i]) > h[i]) ++outside;
  }
  float t = tEnter;
  // Such a start lies within the radius of a face and was already rejected above, so only rounding
  // leads here; there would be no axis to take a face normal from.
  if (entryAxis < 0 && outside < 2) return false;
  if (radius > 0.0f && outside >= 2) {
    // Edge or corner region of the rounded box: the sphere meets an edge first.
    bool any = false;
    float best = maxDistance;
    // k is the direction of the edge; i and j select which of the four parallel edges lies nearest
    // to p. For half size 1, radius 0.5, travel along +x and entry at (-1.5, 1.2, 0), the edge at
    // x = -1, y = 1 is tested and the centre stops at x of about -1.458.
    for (int k = 0; k < 3; ++k) {
      const int i = (k + 1) % 3;
      const int j = (k + 2) % 3;
      if (std::fabs(p[i]) <= h[i] || std::fabs(p[j]) <= h[j]) continue;
      float a[3];
      a[i] = std::copysign(h[i], p[i]);
      a[j] = std::copysign(h[j], p[j]);
      a[k] = -h[k];
      float b[3] = {a[0], a[1], a[2]};
      b[k] = h[k];
      float te;
      if (RayCapsule(lo, ld, Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]), radius, best, te)) {
        best = te;
        any = true;
      }
    }
    if (!any) return false;
    t = best;
    // The contact point and normal below are derived from p, so it has to move from the grown
    // box's surface to the real contact.
    for (int i = 0; i < 3; ++i) p[i] = o[i] + d[i] * t;
  }
  float q[3];
  // The nearest point of the box to the sphere's centre is the contact point; for a plain ray the
  // clamp only removes rounding.
  for (int i = 0; i < 3; ++i) q[i] = std::clamp(p[i], -h[i], h[i]);
  Vector3 n;
  if (radius > 0.0f) {
    n = Vector3(p[0] - q[0], p[1] - q[1], p[2] - q[2]) * (1.0f / radius);  // the centre is radius away
  } else {
    n = Vector3::zero();
  }
  if (entryAxis >= 0 && (radius == 0.0f || outside < 2)) {
    // A face: its normal exactly.
    float f[3] = {0.0f, 0.0f, 0.0f};
    // The face that was entered looks against the direction of travel. Taking it from the axis
    // avoids the rounding in the difference above, and a plain ray has no other source for its
    // normal.
    f[entryAxis] = d[entryAxis] > 0.0f ? -1.0f : 1.0f;
    n = Vector3(f[0], f[1], f[2]);
  }
  hit.distance = t;
  hit.point = ToWorld(box, Vector3(q[0], q[1], q[2]));
  hit.normal = ToWorldDir(box, n);
  return true;
}

}  // namespace

// Sizes come from the matrix and axes from the rotation. Scale is measured as the length of a
// transformed unit vector, so a mirrored axis still yields a positive size.
WorldShape MakeWorldShape(const LocalShape& local, const Matrix4x4& m, const Quaternion& rotation) {
  WorldShape s;
  s.center = m.MultiplyPoint3x4(local.center);
  const float scale[3] = {m.MultiplyVector(Vector3::right()).magnitude(), m.MultiplyVector(Vector3::up()).magnitude(),
                          m.MultiplyVector(Vector3::forward()).magnitude()};
  const Vector3 axes[3] = {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
  // An exact comparison: the slightest rotation takes the general path, because the aligned
  // shortcuts ignore the axes entirely.
  s.aligned = rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
  switch (local.kind) {
    case ShapeKind::Box:
      s.kind = ShapeKind::Box;
      for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
      s.half = Vector3(local.size.x * 0.5f * scale[0], local.size.y * 0.5f * scale[1], local.size.z * 0.5f * scale[2]);
      break;
    case ShapeKind::Sphere:
      s.kind = ShapeKind::Sphere;
      // A sphere stays a sphere under uneven scale, so the largest factor is used.
      s.radius = local.radius * std::max({scale[0], scale[1], scale[2]});
      break;
    case ShapeKind::Capsule: {
      s.kind = ShapeKind::Capsule;
      s.aligned = false;  // its axes are reordered to put the capsule's own axis first
      // An out-of-range direction is clamped so that the array accesses below stay in bounds.
      const int k = std::clamp(local.direction, 0, 2);
      const int i = (k + 1) % 3;
      const int j = (k + 2) % 3;
      s.axis[0] = axes[k];
      s.axis[1] = axes[i];
      s.axis[2] = axes[j];
      s.radius = local.radius * std::max(scale[i], scale[j]);
      const float height = local.height * scale[k];
      // Height includes both caps. Height 2 with radius 0.5 leaves a half segment of 0.5; height 1
      // with radius 1 would give -0.5, so it becomes 0 and the capsule acts as a sphere.
      s.halfSegment = std::max(0.0f, height * 0.5f - s.radius);
      break;
    }
  }
  return s;
}

// Half sizes of the world-axis box around the shape. The centre plays no part, so the result stays
// valid while the shape only moves. A box with half sizes (2, 1, 1) turned 90 degrees about z
// gives (1, 2, 1).
Vector3 ComputeExtent(const WorldShape& s) {
  Vector3 e;
  switch (s.kind) {
    case ShapeKind::Box: {
      const Vector3 a = s.axis[0] * s.half.x;
      const Vector3 b = s.axis[1] * s.half.y;
      const Vector3 c = s.axis[2] * s.half.z;
      e = Vector3(std::fabs(a.x) + std::fabs(b.x) + std::fabs(c.x), std::fabs(a.y) + std::fabs(b.y) + std::fabs(c.y),
                  std::fabs(a.z) + std::fabs(b.z) + std::fabs(c.z));
      break;
    }
    case ShapeKind::Sphere:
      e = Vector3(s.radius, s.radius, s.radius);
      break;
    case ShapeKind::Capsule: {
      const Vector3 a = s.axis[0] * s.halfSegment;
      e = Vector3(std::fabs(a.x) + s.radius, std::fabs(a.y) + s.radius, std::fabs(a.z) + s.radius);
      break;
    }
  }
  return e;
}

// Touching counts as overlapping. Mixed pairs are swapped into one fixed order and passed back in;
// equal kinds never reach a swap, so the recursion goes one level deep per swap and ends.
bool OverlapAny(const WorldShape& a, const WorldShape& b) {
  const ShapeKind ka = a.kind;
  const ShapeKind kb = b.kind;
  if (ka == ShapeKind::Box && kb == ShapeKind::Box) return BoxBox(a, b);
  if (ka == ShapeKind::Sphere && kb == ShapeKind::Sphere) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
  }
  if (ka == ShapeKind::Box) return OverlapAny(b, a);  // box last from here on
  if (ka == ShapeKind::Sphere && kb == ShapeKind::Box) return SphereBox(a.center, a.radius, b);
  if (ka == ShapeKind::Capsule && kb == ShapeKind::Box) return CapsuleBox(a, b);
  if (ka == ShapeKind::Capsule && kb == ShapeKind::Sphere) return OverlapAny(b, a);
  Vector3 a0;
  Vector3 a1;
  // a0 and a1 are the ends of b, which is a capsule by now; b0 and b1 further down belong to a.
  CapsuleEnds(b, a0, a1);
  if (ka == ShapeKind::Sphere) {
    const float r = a.radius + b.radius;
    return (a.center - ClosestOnSegment(a.center, a0, a1)).sqrMagnitude() <= r * r;
  }
  Vector3 b0;
  Vector3 b1;
  CapsuleEnds(a, b0, b1);
  const float r = a.radius + b.radius;
  return SegmentSegmentSqr(a0, a1, b0, b1) <= r * r;
}

// dir must be of unit length, and a radius of 0 makes this a plain ray. A cast that starts
// touching or inside the shape reports no hit, and hit is written only on success.
bool Cast(const WorldShape& shape, const Vector3& origin, const Vector3& dir, float radius, float maxDistance,
          CastHit& hit) {
  switch (shape.kind) {
    case ShapeKind::Box:
      return CastBox(shape, origin, dir, radius, maxDistance, hit);
    case ShapeKind::Sphere: {
      const float r = shape.radius + radius;
      // Besides rejecting such starts, this meets the requirement of RaySphere that the ray begins
      // outside.
      if ((origin - shape.center).sqrMagnitude() <= r * r) return false;
      float t;
      if (!RaySphere(origin, dir, shape.center, r, maxDistance, t)) return false;
      const Vector3 n = (origin + dir * t - shape.center).normalized();
      hit.distance = t;
      hit.normal = n;
      // The point lies on the shape's own surface, not at the sweeping centre. With a shape of
      // radius 1 centred 10 units ahead and a cast radius of 0.5, the distance is 8.5 and the
      // point is 9 units ahead.
      hit.point = shape.center + n * shape.radius;
      return true;
    }
    case ShapeKind::Capsule: {
      Vector3 a;
      Vector3 b;
      CapsuleEnds(shape, a, b);
      const float r = shape.radius + radius;
      if ((origin - ClosestOnSegment(origin, a, b)).sqrMagnitude() <= r * r) return false;
      float t;
      if (!RayCapsule(origin, dir, a, b, r, maxDistance, t)) return false;
      const Vector3 c = origin + dir * t;
      // The nearest point on the capsule's segment gives the normal for the side and for the round
      // ends alike, so it does not matter which part RayCapsule hit.
      const Vector3 q = ClosestOnSegment(c, a, b);
      const Vector3 n = (c - q).normalized();
      hit.distance = t;
      hit.normal = n;
      hit.point = q + n * shape.radius;
      return true;
    }
  }
  return false;
}

}  // namespace engine::detail
