/*
 * Turns the reader's step into the transform and tint of a layer. Start looks up the renderers,
 * makes the private material and does a first sizing when maintainScale is on. Update converts the
 * step into a script index and crossfade, gets a pair of states from the state script and blends
 * between them. The scale has two owners: MaintainScaleForZ derives it from depth when
 * maintainScale is on, otherwise the blend writes it. Start must come first, because Update tints
 * only through what Start stored.
 */
#include "folio/artwork/Artwork.h"

#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/core/ReaderMotion.h"
#include "folio/panels/Panel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Color;
using platform::Vector3;

const platform::ComponentType& Artwork::Type() {
    static const auto type = platform::ComponentType::Of<Artwork>("Artwork", {
        {"states", &Artwork::states},
        {"startIndex", &Artwork::startIndex},
        {"stateScript", &Artwork::stateScript},
        {"scriptIndex", &Artwork::scriptIndex, platform::FieldRole::Output},
        {"crossfade", &Artwork::crossfade, platform::FieldRole::Output},
        {"scriptStateIndices", &Artwork::scriptStateIndices},
        {"priorHoldStateIndex", &Artwork::priorHoldStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldStateIndex", &Artwork::priorNonHoldStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldState", &Artwork::priorNonHoldState, platform::FieldRole::Internal},
        {"isEditingStates", &Artwork::isEditingStates},
        {"isEditingScript", &Artwork::isEditingScript},
        {"panel", &Artwork::panel},
        {"progress", &Artwork::progress, platform::FieldRole::Output},
        {"maintainScale", &Artwork::maintainScale},
        {"scaleFactor", &Artwork::scaleFactor},
        {"stateCounter", &Artwork::stateCounter},
        {"positionType", &Artwork::positionType},
        {"essentialMotion", &Artwork::essentialMotion},
        {"spriteRenderer", &Artwork::spriteRenderer, platform::FieldRole::Internal},
        {"artworkRenderer", &Artwork::artworkRenderer, platform::FieldRole::Internal},
        {"lastScaledState", &Artwork::lastScaledState, platform::FieldRole::Internal},
    });
    return type;
}

namespace {

// Linear from a at p = 0 to b at p = 1, alpha included: alpha 1 to 0 at p = 0.25 gives 0.75.
// Nothing is clamped here, so the caller keeps p in range.
Color Blend(const Color& a, const Color& b, float p) {
    return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}
Vector3 Blend(const Vector3& a, const Vector3& b, float p) { return a + (b - a) * p; }

}  // namespace

void Artwork::Start() {
    platform::Renderer* renderer = GetComponent<platform::Renderer>();
    artworkRenderer.reset(renderer);
    if (renderer) {
        spriteRenderer.reset(GetComponent<platform::SpriteRenderer>());
        // A private copy, so a tint on this layer never reaches others that share the material.
        if (std::shared_ptr<platform::Material> shared = renderer->sharedMaterial()) {
            tempMaterial = std::make_shared<platform::Material>(*shared);
            renderer->SetSharedMaterial(tempMaterial);
        }
    }
    if (maintainScale) MaintainScaleForZ();
}

void Artwork::Update() {
    // A single state never changes: place the layer this once and stop updating it.
    if (states.size() == 1) SetEnabled(false);

    // Compares against the slot as earlier lookups left it, since this frame's PairFor comes
    // later. A change of distance alone does not trigger a rescale.
    if (maintainScale && lastScaledState != priorNonHoldState) {
        MaintainScaleForZ();
        lastScaledState = priorNonHoldState;
    }

    const StepPosition at = CalculateStepPosition(startIndex);
    // Must be stored before PairFor, because Script() is built around scriptIndex.
    scriptIndex = at.scriptIndex;
    crossfade = at.crossfade;

    const StatePair<ArtworkState> pair = Script().PairFor(crossfade);
    // Without both states the layer keeps its last transform, tint and progress, though
    // scriptIndex and crossfade have already moved on.
    if (!pair.a || !pair.b) return;
    progress = pair.progress;
    float p = platform::Clamp01(progress);
    if (!std::isfinite(p)) p = 0;  // a non-finite step must not reach the transform
    const ArtworkState& a = *pair.a;
    const ArtworkState& b = *pair.b;

    const Color tint = Blend(a.color, b.color, p);
    // A sprite carries its own colour; other renderers are tinted through the private material.
    // With neither, the tint is dropped.
    if (platform::SpriteRenderer* sprite = spriteRenderer.get())
        sprite->color = tint;
    else if (tempMaterial)
        tempMaterial->SetColor(tint);

    platform::Transform& t = transform();
    const Vector3 q = Blend(a.position, b.position, p);
    // Stays 1 unless the layer is flattened below. It multiplies only the x and y of the blended
    // scale, never z.
    float flat = 1.0f;
    switch (positionType) {
        case ArtworkPositionType::Global: t.SetPosition(q); break;
        case ArtworkPositionType::Local: t.localPosition = q; break;
        case ArtworkPositionType::Panel: {
            Panel* owner = panel.get();
            // State positions are offsets from the panel's homePosition, not from its current
            // transform: a state z of 3 with a home z of -10 gives -7. Without a panel the
            // position is taken as world space.
            Vector3 world = owner ? q + owner->homePosition : q;
            // Reduced motion: no parallax. A layer that keeps its size by itself keeps its depth too.
            if (owner && !maintainScale && ReaderMotion::reduced() && !essentialMotion && !owner->essentialMotion)
                owner->FlattenLayer(world, flat);
            t.SetPosition(world);
            break;
        }
    }

    // Angles blend as numbers, so a turn of 350 degrees goes the long way round, as authored.
    t.SetRotation(platform::EulerToQuaternion(Blend(a.rotation, b.rotation, p)));

    if (!maintainScale) {
        const Vector3 s = Blend(a.scale, b.scale, p);
        t.localScale = {s.x * flat, s.y * flat, s.z};
    }
}

// Needs a panel, the folio renderer and a camera on the panel's own object; if one is absent the
// scale stays as it was.
void Artwork::MaintainScaleForZ() {
    const Panel* owner = panel.get();
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    if (!owner || !renderer) return;
    const platform::Camera* camera = owner->object().GetComponent<platform::Camera>();
    if (!camera) return;

    // Only depth along z counts, in either direction. Update calls this before placing the layer,
    // so the distance comes from the earlier placement.
    const float d = std::fabs(transform().position().z - owner->transform().position().z);
    // Size grows in proportion to distance. At distance 10, with a field of view of 50 and a
    // height ratio of 1, f is 0.2, and the default scaleFactor of 5 gives scale 1; distance 20
    // gives 2.
    const float f = d / (camera->fieldOfView * (renderer->screenRect.height * renderer->viewScale / camera->pixelRect().height));
    // A zero field of view divides by zero; the old scale is kept then.
    if (!std::isfinite(f)) return;

    const float s = f * scaleFactor;
    transform().localScale = Vector3(s, s, s);
    // Later blends start from the new size.
    if (ArtworkState* current = CurrentState()) current->scale = transform().localScale;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterArtwork() {
    ::platform::ComponentRegistry::Add(Artwork::Type());
}
