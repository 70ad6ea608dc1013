/*
 * Keeps the one installed WalkForms pointer, null until SetWalkForms runs.
 */
#include "playfield/walk_forms.h"

namespace {

WalkForms* gWalkForms = nullptr;

}  // namespace

WalkForms* GetWalkForms() { return gWalkForms; }

void SetWalkForms(WalkForms* forms) { gWalkForms = forms; }
