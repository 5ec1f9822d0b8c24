// The balloons' shader, compiled into the program so that a comic needs no copy of it. A comic may bring
// its own under the same name (shaders/UI/Caption.glsl), which wins.
#include "platform/render/BuiltinShaders.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

const char* kCaptionShader = R"glsl(#version 330 core
// Caption boxes and speech balloons. The balloon's mesh is a fan over its outline; this shader trims the
// fan to the same rounded box (and tail) with a one-pixel soft edge, so balloons look smooth at any
// size. The balloon hands its shape over per material, in its own pixels: _Box (centre, half size),
// _Radii (corner radii, box size: texture coordinates are pixel / size + 0.5), _TailTip (tip, on/off) and
// _TailBase (the two points where the tail leaves the box); _Outline.x, when above 0, rims the shape in
// _OutlineColor that many pixels wide (the reader's high contrast).
#pragma property _Color 1 1 1 1
#pragma property _Box 0 0 0 0
#pragma property _Radii 0 0 1 1
#pragma property _TailTip 0 0 0 0
#pragma property _TailBase 0 0 0 0
#pragma property _Outline 0 0 0 0
#pragma property _OutlineColor 0 0 0 1
#pragma vertex canvas

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Box;
uniform vec4 _Radii;
uniform vec4 _TailTip;
uniform vec4 _TailBase;
uniform vec4 _Outline;
uniform vec4 _OutlineColor;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

// Signed distance to the rounded box (negative inside); corners may be elliptical.
float BoxDistance(vec2 p) {
    vec2 halfSize = _Box.zw;
    vec2 r = max(_Radii.xy, vec2(1e-3));
    vec2 q = abs(p) - (halfSize - r);
    if (q.x > 0.0 && q.y > 0.0) return (length(q / r) - 1.0) * min(r.x, r.y);
    return max(abs(p.x) - halfSize.x, abs(p.y) - halfSize.y);
}

// Signed distance to a triangle (negative inside).
float TriangleDistance(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / max(dot(e0, e0), 1e-6), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / max(dot(e1, e1), 1e-6), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / max(dot(e2, e2), 1e-6), 0.0, 1.0);
    float s = e0.x * e2.y - e0.y * e2.x < 0.0 ? -1.0 : 1.0;
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

void main() {
    vec2 local = (vUV - 0.5) * _Radii.zw;  // the balloon's own pixels
    float d = BoxDistance(local - _Box.xy);
    if (_TailTip.z > 0.5) d = min(d, TriangleDistance(local, _TailTip.xy, _TailBase.xy, _TailBase.zw));
    float aa = max(fwidth(d), 1e-4);
    float edge = clamp(-d / aa, 0.0, 1.0);
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
    if (_Outline.x > 0.0) c.rgb = mix(c.rgb, _OutlineColor.rgb, clamp((d + _Outline.x) / aa + 0.5, 0.0, 1.0));
    fragColor = vec4(c.rgb, c.a * edge);
}
#endif
)glsl";

}  // namespace

// Hands over a pointer to a string literal, which lives as long as the program, so the text stays
// valid however late it is read. The name is also the path under shaders/ by which a comic's own
// file replaces this one, so changing it here would leave such files unmatched.
void RegisterCaptionShader() { platform::AddDefaultShader("UI/Caption", kCaptionShader); }

}  // namespace Inkwell::Folio
