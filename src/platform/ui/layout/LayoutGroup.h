#pragma once
// Automatic layout. Each object on a canvas has a minimum, preferred and flexible size along each axis
// (LayoutSizes): texts and images know theirs, a layout group sums its children's, a LayoutElement overrides
// them. Horizontal and vertical layout groups place their children in a row or a column with padding,
// spacing and child alignment, and with "control child size" set the children's sizes too; a content-size
// fitter sizes its own object to its preferred or minimum size.
//
// A canvas runs layout every frame, horizontal first (widths decide where text wraps), then vertical.
// Layout runs once per axis, so a cyclic setup (a fitter under a group that also sizes it) settles on
// the fitter's answer (it runs after the group) instead of looping; absurd sizes are clamped.
#include "platform/core/Component.h"
#include "platform/ui/layout/UiTypes.h"

namespace platform {

class Object;

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// Components that report layout sizes.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    // axis 0: width, 1: height.
    virtual LayoutSizes LayoutSizesAlong(int axis) const = 0;
    // Higher priorities win among the sources of one object.
    virtual int layoutPriority() const { return 0; }
};

// Sizes larger than this (pixels) are taken as this.
constexpr float kMaxLayoutSize = 100000.0f;

// An object's layout sizes along an axis: from its highest-priority source; a LayoutElement's values
// that are set (>= 0) override them. An object with no source has all zero.
LayoutSizes LayoutSizesOf(const Object& object, int axis);

class LayoutGroup : public Component, public LayoutSource {
public:
    // Content.
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetPadding(const RectOffset& p) { padding = p; }

    virtual bool isVertical() const = 0;
    // Works out this group's sizes along an axis from its children (children first, bottom up).
    void CalculateLayout(int axis);
    // Places and (with control child size) sizes the children along an axis (top down).
    void SetLayout(int axis);
    LayoutSizes LayoutSizesAlong(int axis) const override { return sizes_[axis]; }

    // The children that take part: active, with a rect, not ignoring layout.
    void LayoutChildren(std::vector<Object*>& out) const;

private:
    LayoutSizes sizes_[2];
};

class HorizontalLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(HorizontalLayoutGroup)
public:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(VerticalLayoutGroup)
public:
    bool isVertical() const override { return true; }
};

// Overrides the sizes of its object (values below 0 leave the object's own).
class LayoutElement : public Component {
    PLATFORM_COMPONENT(LayoutElement)
public:
    // Content.
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };
PLATFORM_ENUM(FitMode, {"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize},
              {"PreferredSize", FitMode::PreferredSize})

class ContentSizeFitter : public Component {
    PLATFORM_COMPONENT(ContentSizeFitter)
public:
    // Content.
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sets its object's size along an axis.
    void SetLayout(int axis);
};

}  // namespace platform
