// The reader's own panel shaders, compiled into the program so that a comic needs no copy of them. A
// comic may still bring its own under the same name (shaders/Hidden/PanelShader.glsl), which wins.
#include <string>

#include "platform/render/BuiltinShaders.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

// The border test both built-in panel passes share: inside the panel window, on sides the comic area has
// not cut off.
const char* kBorderTest = R"glsl(
uniform float _BorderTop;
uniform float _BorderRight;
uniform float _BorderBottom;
uniform float _BorderLeft;
uniform float _OffsetLeft;
uniform float _OffsetBottom;
uniform float _OffsetTop;
uniform float _ScreenLeft;
uniform float _ScreenRight;
uniform float _ScreenBottom;
uniform float _ScreenTop;
uniform vec4 _CameraPixelRect;  // the window's right edge has no parameter of its own
uniform vec2 _PixelOffset;

bool InBorder() {
    vec2 p = gl_FragCoord.xy + _PixelOffset;  // screen pixels
    float left = _OffsetLeft;
    float right = _CameraPixelRect.x + _CameraPixelRect.z;
    float bottom = _OffsetBottom;
    float top = _OffsetTop;
    bool cutLeft = left <= _ScreenLeft + 0.5;
    bool cutRight = right >= _ScreenRight - 0.5;
    bool cutBottom = bottom <= _ScreenBottom + 0.5;
    bool cutTop = top >= _ScreenTop - 0.5;
    return (!cutLeft && p.x < left + _BorderLeft) || (!cutRight && p.x >= right - _BorderRight) ||
           (!cutBottom && p.y < bottom + _BorderBottom) || (!cutTop && p.y >= top - _BorderTop);
}
)glsl";

// The built-in render path's per-camera pass (PanelEffects).
const std::string kPanelShader = std::string(R"glsl(#version 330 core
// The panel pass: tints the panel picture toward the matte colour by the matte's alpha, then paints the
// border inside the panel window. A side of the window that reaches the comic area's edge has been cut
// off by it, so that side gets no border.
#pragma property _TintColor 0 0 0 0
#pragma property _BorderColor 0 0 0 1
// Without a renderer the comic area is unbounded: nothing counts as cut off.
#pragma property _ScreenLeft -1000000
#pragma property _ScreenRight 1000000
#pragma property _ScreenBottom -1000000
#pragma property _ScreenTop 1000000

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
uniform vec4 _BorderColor;
in vec2 vUV;
out vec4 fragColor;
)glsl") + kBorderTest + R"glsl(
void main() {
    vec4 c = texture(_MainTex, vUV);
    c.rgb = mix(c.rgb, _TintColor.rgb, _TintColor.a);
    if (InBorder()) c.rgb = mix(c.rgb, _BorderColor.rgb, _BorderColor.a);
    fragColor = c;
}
#endif
)glsl";

// The built-in panel pass's border alone, blended over a panel picture that has no matte: the same
// border test, for the pixels of the strips it is drawn over; the rest are left as they are.
const std::string kPanelBorderShader = std::string(R"glsl(#version 330 core
#pragma property _BorderColor 0 0 0 1
#pragma property _ScreenLeft -1000000
#pragma property _ScreenRight 1000000
#pragma property _ScreenBottom -1000000
#pragma property _ScreenTop 1000000

#ifdef FRAGMENT
uniform vec4 _BorderColor;
out vec4 fragColor;
)glsl") + kBorderTest + R"glsl(
void main() {
    if (!InBorder()) discard;
    fragColor = _BorderColor;
}
#endif
)glsl";

// The render pipeline's panel pass: all panels of the frame in one full-screen draw per camera.
const char* kPipelinePanelShader = R"glsl(#version 330 core
// The pipeline's panel pass: one full-screen draw per camera. The pass describes up to 24 panels in
// slots; the camera being drawn is the slot with its position, projection and visible window size.
// That slot's matte tints the picture, its border is painted inside the window except on sides the comic
// area cuts off, and nothing outside its visible part (the cut-off measures) is touched. A camera that
// is no panel's (the background camera) passes through unchanged.
#pragma property _ScreenLeft -1000000
#pragma property _ScreenRight 1000000
#pragma property _ScreenBottom -1000000
#pragma property _ScreenTop 1000000

#ifdef FRAGMENT
const int SLOTS = 24;
uniform sampler2D _MainTex;
uniform vec4 _TintColor[SLOTS];    // linear
uniform vec4 _BorderColor[SLOTS];  // linear
uniform float _BorderSize[SLOTS];  // border width in pixels: twice the size, times the resolution scale
uniform float _OffscreenLeftEdge[SLOTS];
uniform float _OffscreenRightEdge[SLOTS];
uniform float _OffscreenBottomEdge[SLOTS];
uniform float _OffscreenTopEdge[SLOTS];
uniform mat4 _ProjectionMatrix[SLOTS];
uniform float _CameraPos[3 * SLOTS];
uniform float _ScreenLeft;
uniform float _ScreenRight;
uniform float _ScreenBottom;
uniform float _ScreenTop;
uniform vec3 _WorldSpaceCameraPos;
uniform mat4 _MatrixP;
uniform vec4 _CameraPixelRect;
uniform vec2 _PixelOffset;
in vec2 vUV;
out vec4 fragColor;

// Slot colours are linear; the screen holds gamma-encoded values.
vec3 ToGamma(vec3 c) {
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(max(c, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
    return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}

int FindSlot() {
    for (int k = 0; k < SLOTS; ++k) {
        vec3 pos = vec3(_CameraPos[3 * k], _CameraPos[3 * k + 1], _CameraPos[3 * k + 2]);
        if (distance(pos, _WorldSpaceCameraPos) > 1e-3) continue;
        mat4 m = _ProjectionMatrix[k];
        if (abs(m[0][0] - _MatrixP[0][0]) > 1e-3 || abs(m[1][1] - _MatrixP[1][1]) > 1e-3) continue;
        vec2 visible = vec2(_OffscreenRightEdge[k] - _OffscreenLeftEdge[k], _OffscreenTopEdge[k] - _OffscreenBottomEdge[k]);
        if (any(greaterThan(abs(visible - _CameraPixelRect.zw), vec2(1.5)))) continue;
        return k;
    }
    return -1;
}

void main() {
    vec4 c = texture(_MainTex, vUV);
    int k = FindSlot();
    if (k < 0) {
        fragColor = c;
        return;
    }
    vec2 p = gl_FragCoord.xy + _PixelOffset;  // screen pixels
    vec2 local = p - _CameraPixelRect.xy;
    if (local.x < _OffscreenLeftEdge[k] || local.x >= _OffscreenRightEdge[k] || local.y < _OffscreenBottomEdge[k] ||
        local.y >= _OffscreenTopEdge[k]) {
        fragColor = c;
        return;
    }
    vec4 tint = vec4(ToGamma(_TintColor[k].rgb), _TintColor[k].a);
    vec4 border = vec4(ToGamma(_BorderColor[k].rgb), _BorderColor[k].a);
    // Opaque black matte and border mean "no effect", as in the built-in panel pass.
    if (distance(tint, vec4(0, 0, 0, 1)) < 1e-4 && distance(border, vec4(0, 0, 0, 1)) < 1e-4) {
        fragColor = c;
        return;
    }
    float width = _BorderSize[k];
    c.rgb = mix(c.rgb, tint.rgb, tint.a);

    float left = _CameraPixelRect.x, right = _CameraPixelRect.x + _CameraPixelRect.z;
    float bottom = _CameraPixelRect.y, top = _CameraPixelRect.y + _CameraPixelRect.w;
    bool cutLeft = left <= _ScreenLeft + 0.5;
    bool cutRight = right >= _ScreenRight - 0.5;
    bool cutBottom = bottom <= _ScreenBottom + 0.5;
    bool cutTop = top >= _ScreenTop - 0.5;
    bool onBorder = (!cutLeft && p.x < left + width) || (!cutRight && p.x >= right - width) ||
                    (!cutBottom && p.y < bottom + width) || (!cutTop && p.y >= top - width);
    if (onBorder) c.rgb = mix(c.rgb, border.rgb, border.a);
    fragColor = c;
}
#endif
)glsl";

}  // namespace

// Hands the three built-in sources to the platform under the names that materials look them up by.
// Call it after static initialisation, from ordinary code: the first two sources are std::string
// objects joined at program start, so a static initialiser in another source file could run this
// before they exist. They sit at namespace scope, so the pointers from c_str() stay valid until
// the program's statics are destroyed; building the strings inside this function instead would
// leave those pointers dangling as soon as it returns.
void RegisterPanelShaders() {
    // Tint comes first and border second, so the matte never colours the border; the picture's
    // alpha passes through untouched. With the window's left edge at 100, a left border of 4 and
    // the comic area starting at 0, pixel centres 100.5 to 103.5 pass p.x < 104, which gives four
    // columns. With the window's left edge at 0 the side counts as cut and gets none. The half
    // pixel of slack in the cut tests absorbs rounding of the edges. With the default tint alpha
    // of 0 the mix leaves the picture as it was.
    platform::AddDefaultShader("Hidden/PanelShader", kPanelShader.c_str());
    // Samples no picture: pixels off the border are discarded and the rest output _BorderColor
    // with its own alpha, so a half-transparent border depends on the draw's blend state, where
    // the full pass does the mix itself. Both passes splice in the same kBorderTest text, which
    // keeps their edges on the same pixels; a change to the test has to stay in that shared
    // string, or a panel's border would shift when its matte comes or goes. The strips drawn must
    // cover the whole border, since nothing outside them is painted.
    platform::AddDefaultShader("Hidden/PanelBorderShader", kPanelBorderShader.c_str());
    // LoadPipelineConfig names this shader in its default feature, so the two strings must change
    // together. FindSlot takes the first slot that fits, so of two equal slots the lower one wins.
    // Sizes may differ by up to 1.5 pixels: a slot 640 wide matches a camera 641 wide but not one
    // 642 wide. ToGamma turns a linear 0.5 into about 0.735 before mixing with the already encoded
    // picture. The early return for opaque black matte and border matters because mixing toward
    // black with alpha 1 would blank the whole panel.
    platform::AddDefaultShader("Hidden/PipelinePanelShader", kPipelinePanelShader);
}

}  // namespace Inkwell::Folio
