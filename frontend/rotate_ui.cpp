/*
 * Turns a UI object a little each frame by game time.
 */
#include "frontend/rotate_ui.h"

#include "engine/engine.h"

void RotateUI::Update() { transform().Rotate(rotationSpeed * engine().time().deltaTime()); }

