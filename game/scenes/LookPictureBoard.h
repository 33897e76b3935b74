#pragma once
#include "engine/core/Scene.h"

class Control;

namespace lumi {

// The toast over every canvas of the game scene: the root "ToastCanvas" with the message
// "toastMsg" (hidden until a message comes).
void buildToast(eng::Scene& scene);

// The clean picture of the finished look: "pictureBtn" in the capture row opens the board
// "pictureBd" with its options ("pictureBackgroundBtn", "pictureDecorationsBtn",
// "pictureScaleBtn", each showing its state) and "pictureSaveBtn". The component
// LookPicture sits on the root "LookPicture".
void buildLookPicture(eng::Scene& scene, eng::GameObject& canvas, eng::GameObject& captureRow,
                      Control& c);

}  // namespace lumi
