// Pilots: following a way, and the stick and pedals of each form along it.
#include "autoplay/pilot.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }
float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(flat(a) - flat(b)); }

// Degrees between two flat directions (0 straight on, 180 back).
float turnDegrees(glm::vec3 a, glm::vec3 b) {
    // Only the ground-plane parts count, so a ramp is no turn. A stretch with almost no flat
    // length has no direction and reads as 0 degrees.
    const glm::vec2 u = flat(a), v = flat(b);
    const float lu = glm::length(u), lv = glm::length(v);
    if (lu < 1e-4f || lv < 1e-4f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp.
    const float c = std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

}  // namespace

// The angle comes from atan2 of the flat cross and dot products, so neither vector need be
// normalised. Forward (0,0,1) and to (1,0,0) give cross 1 and dot 0: +90, a turn to the right.
float headingError(glm::vec3 forward, glm::vec3 to) {
    const float cross = forward.z * to.x - forward.x * to.z;
    const float dot = forward.x * to.x + forward.z * to.z;
    if (std::fabs(cross) < 1e-9f && std::fabs(dot) < 1e-9f) return 0.0f;
    return glm::degrees(std::atan2(cross, dot));
}

// ---- Track ----

Track::Track(glm::vec3 start, std::vector<glm::vec3> points) {
    // A point within 5 cm flat and half a metre in height of the last kept one is dropped. A
    // purely vertical step stays, so a segment may still have no flat length.
    points_.reserve(points.size() + 1);
    points_.push_back(start);
    for (const glm::vec3& p : points)
        if (flatDistance(p, points_.back()) > 0.05f || std::fabs(p.y - points_.back().y) > 0.5f) points_.push_back(p);
}

// The share t is measured flat and clamped to the segment, but the returned point takes its height
// from the slope. From (0,0,0) to (10,4,0), p = (5,0,3) gives t 0.5, along 5 and the point
// (5,2,0).
glm::vec3 Track::project(glm::vec3 p, std::size_t seg, float* along) const {
    const glm::vec3 a = points_[seg], b = points_[seg + 1];
    const glm::vec2 ab = flat(b) - flat(a);
    const float len = glm::length(ab);
    float t = 0.0f;
    if (len > 1e-5f) t = std::clamp(glm::dot(flat(p) - flat(a), ab) / (len * len), 0.0f, 1.0f);
    if (along) *along = t * len;
    return a + (b - a) * t;
}

void Track::advance(glm::vec3 p) {
    if (empty()) return;
    for (;;) {
        float a = 0.0f;
        const glm::vec3 q = project(p, seg_, &a);
        along_ = a;
        if (seg_ + 2 >= points_.size()) break;  // on the last stretch
        const float len = flatDistance(points_[seg_], points_[seg_ + 1]);
        float an = 0.0f;
        const glm::vec3 qn = project(p, seg_ + 1, &an);
        // Goes on within half a metre of the corner, or once the next stretch is nearer, which
        // covers a form that cuts the corner. One call may pass several segments, and seg_ only
        // grows.
        if (a >= len - 0.5f || flatDistance(p, qn) < flatDistance(p, q)) {
            ++seg_;
            along_ = 0.0f;
            continue;
        }
        break;
    }
}

glm::vec3 Track::lookahead(glm::vec3 p, float ahead) const {
    if (points_.empty()) return p;
    if (empty()) return points_.back();
    float a = 0.0f;
    project(p, seg_, &a);
    float left = ahead;
    std::size_t s = seg_;
    float from = a;
    // Uses up the distance segment by segment. At 8 m along a 10 m stretch with 5 m ahead, 2 m go
    // here and the point lies 3 m into the next; past the end it is the last point.
    while (s + 1 < points_.size()) {
        const glm::vec3 A = points_[s], B = points_[s + 1];
        const float len = flatDistance(A, B);
        if (from + left <= len && len > 1e-5f) return A + (B - A) * ((from + left) / len);
        left -= std::max(0.0f, len - from);
        from = 0.0f;
        ++s;
    }
    return points_.back();
}

// Each corner is judged alone: small bends in a row are not summed, they only add their length to
// the distance. It starts from seg_, so advance must have run for this p.
Track::Turn Track::nextTurn(glm::vec3 p, float minDegrees) const {
    Turn t;
    if (empty()) return t;
    float a = 0.0f;
    project(p, seg_, &a);
    float d = flatDistance(points_[seg_], points_[seg_ + 1]) - a;
    for (std::size_t c = seg_ + 1; c + 1 < points_.size(); ++c) {
        const float deg = turnDegrees(points_[c] - points_[c - 1], points_[c + 1] - points_[c]);
        if (deg > minDegrees) {
            t.distance = std::max(0.0f, d);
            t.degrees = deg;
            return t;
        }
        d += flatDistance(points_[c], points_[c + 1]);
    }
    t.distance = std::max(0.0f, d);
    return t;
}

float Track::remaining(glm::vec3 p) const {
    if (empty()) return points_.empty() ? 0.0f : flatDistance(p, points_.back());
    float a = 0.0f;
    project(p, seg_, &a);
    float d = flatDistance(points_[seg_], points_[seg_ + 1]) - a;
    for (std::size_t s = seg_ + 1; s + 1 < points_.size(); ++s) d += flatDistance(points_[s], points_[s + 1]);
    return std::max(0.0f, d);
}

// Measured to the current segment only, not to the nearest part of the whole way.
float Track::offTrack(glm::vec3 p) const {
    if (empty()) return points_.empty() ? 0.0f : flatDistance(p, points_.back());
    return flatDistance(p, project(p, seg_, nullptr));
}

// ---- walkers ----

Controls walkToward(glm::vec3 position, glm::vec3 target, glm::vec3 camForward, glm::vec3 camRight, float slowWithin) {
    Controls c;
    glm::vec2 d = flat(target) - flat(position);
    const float dist = glm::length(d);
    // On the target there is no direction to divide out, so the stick stays centred.
    if (dist < 1e-3f) return c;
    d /= dist;
    glm::vec2 f = flat(camForward), r = flat(camRight);
    // A camera looking straight up or down flattens to nothing and could not be normalised; the
    // world's z and x axes stand in for it.
    if (glm::length(f) < 1e-4f || glm::length(r) < 1e-4f) {
        f = {0.0f, 1.0f};
        r = {1.0f, 0.0f};
    }
    f = glm::normalize(f);
    r = glm::normalize(r);
    float scale = 1.0f;
    // Never below 0.3, so the form keeps moving: 1 m away with slowWithin 4 gives 0.25, raised to
    // 0.3.
    if (slowWithin > 0.0f && dist < slowWithin) scale = std::max(0.3f, dist / slowWithin);
    c.horizontal = std::clamp(glm::dot(d, r) * scale, -1.0f, 1.0f);
    c.vertical = std::clamp(glm::dot(d, f) * scale, -1.0f, 1.0f);
    return c;
}

// ---- car ----

float plannedSpeed(const CarFeel& car, const Track& track, const DrivingStyle& style) {
    float v = style.cruise;
    // The next turn, braked for in time.
    const Track::Turn t = track.nextTurn(car.position, 12.0f);
    const glm::vec3 p = car.position;
    if (t.degrees > 0.0f) {
        const float share = std::clamp(t.degrees / 90.0f, 0.0f, 1.6f);
        // Falls in a line from cruise through rightAngle. With the default style 45 degrees gives
        // 16 m/s, 90 gives 8, and the sharpest turns stop at the floor of 4.
        const float corner = std::max(4.0f, style.cruise - (style.cruise - style.rightAngle) * share);
        // The speed from which steady braking just reaches the corner speed in the distance left:
        // for 8 m/s, 30 m away at 6 m/s^2, sqrt(64 + 360), about 20.6.
        v = std::min(v, std::sqrt(corner * corner + 2.0f * style.braking * t.distance));
    } else {
        v = std::min(v, std::sqrt(style.endSpeed * style.endSpeed + 2.0f * style.braking * t.distance));
    }
    // A way that bends back behind the car: slow enough to swing round.
    const float err = std::fabs(headingError(car.forward, track.lookahead(p, 8.0f) - p));
    if (err > 45.0f) v = std::min(v, 7.0f);
    return v;
}

Controls driveAlong(const CarFeel& car, const Track& track, const DrivingStyle& style, const Whiskers& seen) {
    Controls c;
    const float speed = std::fabs(car.speed);
    // Looks further ahead the faster it goes, for a steadier wheel: 4.5 m at a standstill, 11 m at
    // 20 m/s.
    const float ahead = std::clamp(3.0f + 0.4f * speed, 4.5f, 16.0f);
    const glm::vec3 look = track.lookahead(car.position, ahead);
    const glm::vec3 to = look - car.position;
    const float dist = std::max(1.0f, glm::length(flat(to)));
    const float alpha = glm::radians(headingError(car.forward, to));
    // The arc that leaves along the car's heading and passes through the look point. At 30 degrees
    // and 10 m the curvature is 0.1, a 10 m radius, which a 2.65 m wheel base turns into about
    // 14.8 degrees of wheel.
    const float curvature = 2.0f * std::sin(alpha) / dist;
    const float wheel = glm::degrees(std::atan(curvature * car.wheelBase));
    const float share = std::clamp(speed * 3.6f / std::max(1.0f, car.topSpeedKmh), 0.0f, 1.0f);
    // The stick is a share of the lock available at this speed: by default 30 degrees at rest, 21
    // at half the top speed, 12 at top speed.
    const float most = std::max(1.0f, car.maxSteer * (1.0f - (1.0f - car.highSpeedSteer) * share));
    c.horizontal = std::clamp(wheel / most, -1.0f, 1.0f);
    // Past a right angle the wheel goes to its stop.
    if (std::fabs(alpha) > glm::radians(60.0f)) c.horizontal = alpha > 0.0f ? 1.0f : -1.0f;

    // A point inside the tightest circle the car can drive is never reached going forward
    // (it would circle it for ever): back up with the wheel the other way until it is out.
    const float radius = car.wheelBase / std::tan(glm::radians(std::max(1.0f, car.maxSteer)));
    const float reach = glm::length(flat(track.end()) - flat(car.position));
    const float endAlpha = glm::radians(headingError(car.forward, track.end() - car.position));
    // A full-lock circle meets the bearing endAlpha at 2 * radius * sin(endAlpha); anything nearer
    // lies inside it. With the default car (radius about 4.6 m) an end 3 m off at 90 degrees is
    // well within the 9.7 m limit. This returns before the speed plan and the whiskers.
    if (reach < 2.0f * radius * std::fabs(std::sin(endAlpha)) + 0.5f && std::fabs(endAlpha) > glm::radians(35.0f) &&
        reach < 3.0f * radius) {
        c.horizontal = endAlpha > 0.0f ? -1.0f : 1.0f;
        c.vertical = car.speed > 1.0f ? -1.0f : -0.8f;
        return c;
    }

    float want = plannedSpeed(car, track, style);
    if (seen.reach > 0.0f) {
        // Steer round what stands ahead, toward the side that is freer, and slow for it.
        const float near = 1.0f - std::clamp(seen.centre / seen.reach, 0.0f, 1.0f);
        const float sides = std::clamp((seen.right - seen.left) / seen.reach, -1.0f, 1.0f);
        if (near > 0.0f) {
            // The push grows as the gap closes: reach 10 and centre 4 give near 0.6 and add 0.9 of
            // stick. Equal sides go right.
            c.horizontal = std::clamp(c.horizontal + (sides >= 0.0f ? 1.0f : -1.0f) * near * 1.5f, -1.0f, 1.0f);
            want = std::min(want, std::max(3.0f, seen.centre * 0.7f));
        } else {
            // With the centre clear, a side counts only within 60% of the reach and pushes gently
            // away: reach 10 and left 3 add 0.3 to the right.
            const float leftNear = 1.0f - std::clamp(seen.left / (seen.reach * 0.6f), 0.0f, 1.0f);
            const float rightNear = 1.0f - std::clamp(seen.right / (seen.reach * 0.6f), 0.0f, 1.0f);
            c.horizontal = std::clamp(c.horizontal + (leftNear - rightNear) * 0.6f, -1.0f, 1.0f);
        }
    }
    // Between 0 and 2 m/s too fast neither pedal is touched and the car coasts, so it doesn't
    // flicker between throttle and brake.
    const float err = want - car.speed;
    if (err > 0.0f)
        c.vertical = std::clamp(0.35f + err / 3.0f, 0.0f, 1.0f);
    else if (err < -2.0f)
        c.vertical = std::clamp(err / 5.0f, -1.0f, 0.0f);
    return c;
}

// ---- flying car ----

Controls flyToward(const FlyerFeel& flyer, glm::vec3 target, float altitude, bool blocked, float slowWithin) {
    Controls c;
    const glm::vec3 to = target - flyer.position;
    const float dist = glm::length(flat(to));
    // Almost over the target the bearing swings wildly, so it is taken as straight on.
    const float err = dist > 0.5f ? headingError(flyer.forward, to) : 0.0f;
    c.horizontal = std::clamp(err / 25.0f, -1.0f, 1.0f);
    // Forward stick fades with the heading error, half at 40 degrees and none from 80, so the car
    // turns before it flies off the wrong way.
    float on = std::clamp(1.0f - std::fabs(err) / 80.0f, 0.0f, 1.0f);
    if (slowWithin > 0.0f && dist < slowWithin) on *= std::max(0.25f, dist / slowWithin);
    if (dist < 0.8f) on = 0.0f;
    const float below = altitude - flyer.position.y;
    // Far below the height wanted and near: rise first, then go on.
    if (below > 3.0f && dist < 30.0f) on = std::min(on, 0.2f);
    if (blocked) on = 0.0f;
    c.vertical = on;
    // A block makes it climb whatever height is wanted. Within 0.6 m of that height neither button
    // is held, which stops it bobbing.
    if (blocked || below > 0.6f) c.jump = true;
    else if (below < -0.6f) c.descend = true;
    return c;
}

}  // namespace autoplay
