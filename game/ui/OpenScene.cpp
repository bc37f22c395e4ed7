// The opening: the two background pieces slide apart over 1 s, then the mask fades out over 1 s
// and the overlay hides.
#include "game/ui/OpenScene.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace game {

namespace {

template <class T>
void ActivateObjectOf(const platform::Ref<T>& target) {
    if (target) target->object().setActive(true);
}

}  // namespace

void OpenScene::OpenSceneAnimation() {
    ActivateObjectOf(maskImg);
    ActivateObjectOf(bG1);
    ActivateObjectOf(bG2);
    ActivateObjectOf(root);
    auto& tweens = engine().service<platform::TweenSystem>();
    if (bG1) tweens.play(platform::Tween::moveBy(*bG1, {5, -5, 0}, 1).ease(platform::Ease::Linear));
    if (!bG2) return;
    platform::Sequence opening;
    opening.append(platform::Tween::moveBy(*bG2, {-5, 5, 0}, 1).ease(platform::Ease::Linear));
    if (maskImg) opening.append(platform::Tween::colorTo(*maskImg, {0, 0, 0, 0}, 1));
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
    f.op("OpenSceneAnimation", &OpenScene::OpenSceneAnimation);
}

RIDGELINE_COMPONENT(OpenScene)

}  // namespace game
