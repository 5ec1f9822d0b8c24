#version 330 core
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
in vec2 vUV;
out vec4 fragColor;

void main() {
    vec4 c = texture(_MainTex, vUV);
    c.rgb = mix(c.rgb, _TintColor.rgb, _TintColor.a);

    vec2 p = gl_FragCoord.xy + _PixelOffset;  // screen pixels
    float left = _OffsetLeft;
    float right = _CameraPixelRect.x + _CameraPixelRect.z;
    float bottom = _OffsetBottom;
    float top = _OffsetTop;
    bool cutLeft = left <= _ScreenLeft + 0.5;
    bool cutRight = right >= _ScreenRight - 0.5;
    bool cutBottom = bottom <= _ScreenBottom + 0.5;
    bool cutTop = top >= _ScreenTop - 0.5;
    bool border = (!cutLeft && p.x < left + _BorderLeft) || (!cutRight && p.x >= right - _BorderRight) ||
                  (!cutBottom && p.y < bottom + _BorderBottom) || (!cutTop && p.y >= top - _BorderTop);
    if (border) c.rgb = mix(c.rgb, _BorderColor.rgb, _BorderColor.a);
    fragColor = c;
}
#endif
