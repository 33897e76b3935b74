#pragma once
#include "engine/core/Scene.h"

class Control;
class girl2;

namespace lumi {

// Looks shared as links (the component LookLink on the root "LookLink"): "lookLinkBtn" over
// the finished look's capture row, "lookCodePasteBtn" under the closet board's frame, and the
// confirmation board "lookConfirmBd" with "lookConfirmBtn" and "lookCancelBtn". Needs the
// closet board and the undo history ("OutfitTools") built first.
void buildLookLink(eng::Scene& scene, eng::GameObject& canvas, eng::GameObject& captureRow,
                   girl2& g, Control& c);

}  // namespace lumi
