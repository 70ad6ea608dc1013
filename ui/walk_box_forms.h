// The forms behind the walking state's boxes and HUD taps (WalkForms of
// playfield/walk_forms.h): InstallWalkForms makes them the walking state's
// at start-up. The HUD's form is the one SetWalkHudForm names (null: taps
// give no command); it stays the HUD's.
#pragma once

class UiForm;

void InstallWalkForms();
void SetWalkHudForm(UiForm* hud);
