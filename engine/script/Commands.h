#pragma once

namespace eng {

// The script commands that act through the engine's layers; ScriptRunner itself runs the
// ones that need nothing but the frame loop (frames, wait, key, dump, pause, resume, quit).

// click PATH, drag PATH X Y, hold PATH SECONDS, type TEXT: through the real pointer and
// keyboard input (installed with the UI event system).
void registerPointerCommands();
// screenshot FILE.png: the frame just drawn (installed with the presentation).
void registerCaptureCommands();

}  // namespace eng
