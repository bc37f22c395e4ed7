// The opening: the two background pieces slide apart over 1 s, then the mask fades out over 1 s
// and the overlay hides.
#include "game/ui/OpenScene.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {

template <class T>
void ActivateObjectOf(const platform::Ref<T>& target) {
    if (target) target->object().setActive(true);
}

}  // namespace

void OpenScene::AppendSlide(platform::Sequence& into, platform::Transform& piece, platform::Vec3 delta) const {
    into.append(platform::Tween::moveBy(piece, delta, kSlideSeconds).ease(platform::Ease::Linear));
    if (auto* rect = piece.object().getComponent<platform::UiRect>()) {
        // World y points up, canvas y down.
        const platform::Vec2 pixels{delta.x * uiUnitPixels, -delta.y * uiUnitPixels};
        into.join(platform::Tween::offsetBy(*rect, pixels, kSlideSeconds).ease(platform::Ease::Linear));
    }
}

void OpenScene::OpenSceneAnimation() {
    ActivateObjectOf(maskImg);
    ActivateObjectOf(bG1);
    ActivateObjectOf(bG2);
    ActivateObjectOf(root);
    auto& tweens = engine().service<platform::TweenSystem>();
    // Tween A: nothing follows its end.
    if (bG1) {
        platform::Sequence a;
        AppendSlide(a, *bG1, kBg1Move);
        tweens.play(std::move(a));
    }
    // Tween B, then the mask's fade (the tweens' default ease), then the overlay hides.
    platform::Sequence opening;
    if (bG2)
        AppendSlide(opening, *bG2, kBg2Move);
    else
        opening.appendInterval(kSlideSeconds);
    if (maskImg) opening.append(platform::Tween::colorTo(*maskImg, {0, 0, 0, 0}, kFadeSeconds));
    opening.onComplete([this] {
        if (root) root->object().setActive(false);
    });
    opening.linkTo(object());
    tweens.play(std::move(opening));
}

void OpenScene::describe(platform::Fields<OpenScene>& f) {
    f.field("maskImg", &OpenScene::maskImg);
    f.field("bG1", &OpenScene::bG1);
    f.field("bG2", &OpenScene::bG2);
    f.field("root", &OpenScene::root);
    f.field("uiUnitPixels", &OpenScene::uiUnitPixels);
    f.op("OpenSceneAnimation", &OpenScene::OpenSceneAnimation);
}

RIDGELINE_COMPONENT(OpenScene)

}  // namespace game
