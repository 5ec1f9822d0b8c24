/*
 * Works out how large laid-out objects want to be, then places and sizes them, one axis at a time.
 * CalculateLayout gathers the children's sizes into sizes_, deepest groups first; SetLayout then
 * shares out the group's actual size, outermost first. LayoutSizesOf links the levels, since a
 * parent reads a nested group through it just as it reads a text. Placing before measuring on the
 * same axis would use sizes_ from an earlier pass, and RunLayoutControllers keeps that order for a
 * whole subtree.
 */
#include "platform/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/RegisterTypes.h"

namespace platform {

namespace {
// Both group types share these fields. The casts turn pointers to LayoutGroup members into
// pointers to members of T, so one list serves both.
template <class T>
std::vector<Field> GroupFields() {
    return {
        {"padding", static_cast<RectOffset T::*>(&LayoutGroup::padding)},
        {"spacing", static_cast<float T::*>(&LayoutGroup::spacing)},
        {"childAlignment", static_cast<TextAnchor T::*>(&LayoutGroup::childAlignment)},
        {"childControlWidth", static_cast<bool T::*>(&LayoutGroup::childControlWidth)},
        {"childControlHeight", static_cast<bool T::*>(&LayoutGroup::childControlHeight)},
        {"childForceExpandWidth", static_cast<bool T::*>(&LayoutGroup::childForceExpandWidth)},
        {"childForceExpandHeight", static_cast<bool T::*>(&LayoutGroup::childForceExpandHeight)},
        {"reverseArrangement", static_cast<bool T::*>(&LayoutGroup::reverseArrangement)},
    };
}

// Infinity and NaN become 0, not the maximum, while a finite 250000 is cut to 100000 and -5 is
// raised to 0.
float Bounded(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, kMaxLayoutSize) : 0.0f; }

}  // namespace

const ComponentType& HorizontalLayoutGroup::Type() {
    static const auto type = ComponentType::Of<HorizontalLayoutGroup>("HorizontalLayoutGroup", GroupFields<HorizontalLayoutGroup>());
    return type;
}

const ComponentType& VerticalLayoutGroup::Type() {
    static const auto type = ComponentType::Of<VerticalLayoutGroup>("VerticalLayoutGroup", GroupFields<VerticalLayoutGroup>());
    return type;
}

const ComponentType& LayoutElement::Type() {
    static const auto type = ComponentType::Of<LayoutElement>("LayoutElement", {
        {"ignoreLayout", &LayoutElement::ignoreLayout},
        {"minWidth", &LayoutElement::minWidth},
        {"minHeight", &LayoutElement::minHeight},
        {"preferredWidth", &LayoutElement::preferredWidth},
        {"preferredHeight", &LayoutElement::preferredHeight},
        {"flexibleWidth", &LayoutElement::flexibleWidth},
        {"flexibleHeight", &LayoutElement::flexibleHeight},
    });
    return type;
}

const ComponentType& ContentSizeFitter::Type() {
    static const auto type = ComponentType::Of<ContentSizeFitter>("ContentSizeFitter", {
        {"horizontalFit", &ContentSizeFitter::horizontalFit},
        {"verticalFit", &ContentSizeFitter::verticalFit},
    });
    return type;
}

LayoutSizes LayoutSizesOf(const Object& object, int axis) {
    LayoutSizes out;
    int priority = -1 << 30;
    bool any = false;
    for (auto& c : object.components()) {
        auto* source = dynamic_cast<LayoutSource*>(c.get());
        if (!source || !c->enabled()) continue;
        const int p = source->layoutPriority();
        const LayoutSizes s = source->LayoutSizesAlong(axis);
        if (!any || p > priority) {
            out = s;
            priority = p;
            any = true;
        } else if (p == priority) {
            // Equal priorities merge field by field: min 10, preferred 50 and min 20, preferred 30
            // become min 20, preferred 50.
            out.min = std::max(out.min, s.min);
            out.preferred = std::max(out.preferred, s.preferred);
            out.flexible = std::max(out.flexible, s.flexible);
        }
    }
    // Applied after the merge, so an enabled element beats sources of any priority, one field at a
    // time; 0 counts as set.
    if (auto* e = object.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float mn = axis == 0 ? e->minWidth : e->minHeight;
        const float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0) out.min = mn;
        if (pr >= 0) out.preferred = pr;
        if (fl >= 0) out.flexible = fl;
    }
    out.min = Bounded(out.min);
    // Keeps preferred at or above min, which the clamp and the interpolation in
    // LayoutGroup::SetLayout depend on.
    out.preferred = std::max(Bounded(out.preferred), out.min);
    out.flexible = Bounded(out.flexible);
    return out;
}

void LayoutGroup::LayoutChildren(std::vector<Object*>& out) const {
    out.clear();
    for (auto& c : object().children()) {
        if (!c->activeSelf() || !c->rect) continue;
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(c.get());
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
}

namespace {
struct ChildSizes {
    float min, preferred, flexible;
};

// An uncontrolled child reports its present size as both min and preferred, so its slot cannot
// shrink below it; its LayoutElement sizes are not consulted.
ChildSizes SizesOf(Object& child, int axis, bool controlSize, bool forceExpand) {
    ChildSizes s;
    if (!controlSize) {
        const float size = axis == 0 ? child.rect->rect.width : child.rect->rect.height;
        s = {size, size, 0};
    } else {
        const LayoutSizes l = LayoutSizesOf(child, axis);
        s = {l.min, l.preferred, l.flexible};
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Places a child along an axis from the group's top-left corner, sizing it when `size` >= 0.
void SetChildAlongAxis(Object& child, int axis, float pos, float size) {
    RectTransform& rt = *child.rect;
    const float edge = axis == 0 ? 0.0f : 1.0f;  // left edge, or top edge
    // With both anchors on one edge the parent's size adds nothing, so sizeDelta alone is the
    // child's size from here on.
    rt.anchorMin[axis] = rt.anchorMax[axis] = edge;
    if (size >= 0) rt.sizeDelta[axis] = size;
    const float s = size >= 0 ? size : rt.sizeDelta[axis];
    // pos counts from the left or top, but y points up, hence the negation: pos 10, size 40 and
    // pivot 0.5 give x 30 or y -30.
    rt.anchoredPosition[axis] = axis == 0 ? pos + s * rt.pivot[axis] : -pos - s * (1 - rt.pivot[axis]);
    UpdateOwnRect(child);
}
}  // namespace

void LayoutGroup::CalculateLayout(int axis) {
    std::vector<Object*> children;
    LayoutChildren(children);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A vertical group is across on axis 0 and along on axis 1; a horizontal group is the other
    // way round.
    const bool across = isVertical() != (axis == 1);  // the axis children are not lined up along
    // Starting from the padding means a group with no children still reports its padding as its
    // size.
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    for (Object* c : children) {
        const ChildSizes s = SizesOf(*c, axis, control, expand);
        if (across) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPreferred = std::max(s.preferred + pad, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    if (!across && !children.empty()) {
        // The loop added one spacing per child, but the last has no gap after it: three 100-wide
        // children, spacing 10 and padding 20 total 340.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    sizes_[axis] = {Bounded(totalMin), std::max(Bounded(totalPreferred), Bounded(totalMin)), Bounded(totalFlexible)};
}

void LayoutGroup::SetLayout(int axis) {
    std::vector<Object*> children;
    LayoutChildren(children);
    const RectTransform& own = *object().rect;
    const float size = axis == 0 ? own.rect.width : own.rect.height;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool across = isVertical() != (axis == 1);
    // Where children sit inside the free space: 0 left / top, 1 right / bottom.
    const float align = axis == 0 ? HorizontalFraction(childAlignment) : 1 - VerticalFraction(childAlignment);
    const float padStart = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // Size 200, padding 10 on both sides and a required 100 leave 80 free; centred, the start is
    // 10 + 40 = 50.
    auto startOffset = [&](float required) { return padStart + (size - (required + pad)) * align; };

    if (across) {
        const float inner = size - pad;
        for (Object* c : children) {
            const ChildSizes s = SizesOf(*c, axis, control, expand);
            // A flexible child fills the inner space, others stop at preferred, and min wins even
            // if it overflows: inner 180, min 50, preferred 120 gives 180 or 120. std::clamp needs
            // an upper limit no lower than min.
            const float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(size, s.min) : s.preferred);
            const float start = startOffset(required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                const float current = axis == 0 ? c->rect->rect.width : c->rect->rect.height;
                // The child keeps its size and is aligned inside its slot; -1 tells
                // SetChildAlongAxis not to resize it.
                SetChildAlongAxis(*c, axis, start + (required - current) * align, -1);
            }
        }
        return;
    }

    const LayoutSizes total = sizes_[axis];
    float pos = padStart;
    float flexMultiplier = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // Without flexible children the row moves as a block by the alignment. Otherwise they
        // absorb the surplus: 90 spare pixels over flexible 1 and 2 become 30 and 60. pad is
        // subtracted because startOffset counts it again.
        if (total.flexible <= 0)
            pos = startOffset(total.preferred - pad);
        else
            flexMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    // Between min and preferred the children shrink by the same fraction: totals 100 and 200 in a
    // size of 150 give 0.5. Below min it stays 0 and the children overflow; the guard avoids
    // dividing by zero.
    if (total.min != total.preferred) minMaxLerp = Clamp01((size - total.min) / (total.preferred - total.min));
    for (Object* c : children) {
        const ChildSizes s = SizesOf(*c, axis, control, expand);
        const float childSize = LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            const float current = axis == 0 ? c->rect->rect.width : c->rect->rect.height;
            SetChildAlongAxis(*c, axis, pos + (childSize - current) * align, -1);
        }
        pos += childSize + spacing;
    }
}

// The sizes come from the fitter's own object, such as a group beside it whose CalculateLayout has
// already run for this axis.
void ContentSizeFitter::SetLayout(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained || !object().rect) return;
    const LayoutSizes s = LayoutSizesOf(object(), axis);
    object().rect->SetSizeWithCurrentAnchors(axis, fit == FitMode::MinSize ? s.min : s.preferred);
    UpdateOwnRect(object());
}

namespace {
// Lists parents before descendants, an order that RunLayoutControllers walks backwards to measure.
// An inactive or rect-less object cuts off its whole branch.
void CollectControllers(Object& o, std::vector<Object*>& out) {
    if (!o.activeSelf() || !o.rect) return;
    bool has = false;
    for (auto& c : o.components())
        if ((dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get())) && c->enabled()) has = true;
    if (has) out.push_back(&o);
    for (auto& c : o.children()) CollectControllers(*c, out);
}
}  // namespace

bool RunLayoutControllers(Object& root) {
    std::vector<Object*> controllers;
    CollectControllers(root, controllers);
    if (controllers.empty()) return false;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 1) UpdateRects(root);  // widths are settled: texts wrap at them
        // Sizes bottom up: a group's children report before the group.
        for (auto it = controllers.rbegin(); it != controllers.rend(); ++it)
            for (auto* g : (*it)->GetComponents<LayoutGroup>())
                if (g->enabled()) g->CalculateLayout(axis);
        // Placement top down: a group is sized by its own fitter or its parent before it places children.
        for (Object* o : controllers) {
            // A parent handled earlier in this loop may have changed size, so a stretched object
            // needs its rect renewed before it is used.
            UpdateOwnRect(*o);
            // Fitters go first so that a group on the same object places its children in the
            // fitted size.
            for (auto* f : o->GetComponents<ContentSizeFitter>())
                if (f->enabled()) f->SetLayout(axis);
            for (auto* g : o->GetComponents<LayoutGroup>())
                if (g->enabled()) g->SetLayout(axis);
        }
    }
    return true;
}

}  // namespace platform

void platform::RegisterLayoutGroup() {
    ::platform::ComponentRegistry::Add(HorizontalLayoutGroup::Type());
    ::platform::ComponentRegistry::Add(VerticalLayoutGroup::Type());
    ::platform::ComponentRegistry::Add(LayoutElement::Type());
    ::platform::ComponentRegistry::Add(ContentSizeFitter::Type());
}
