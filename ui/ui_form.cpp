/*
 * Owns the pages, fonts and variables of a panel and routes events to the current page.
 * Construction reads the definition, loads two sprites and activates page 0; from then on
 * HandleEvent passes events to the page and follows a returned command to another page. Controls
 * hold pointers to the fonts and variable numbers kept here, so those entries must outlive the
 * pages. The free functions at the end find controls by name for callers outside the form.
 */
#include "ui/ui_form.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "ui/ui_control.h"
#include "ui/ui_page.h"

namespace {
constexpr char kCheckSprite[] = "ui\\ui_check.spr";
constexpr char kRadioSprite[] = "ui\\ui_radio.spr";
constexpr char kDefaultFont[] = "font1";

Sprite* LoadMandatory(const char* name) {
  Sprite* sprite = new Sprite;
  sprite->Load(name, true);
  return sprite;
}
}  // namespace

UiVar::~UiVar() {
  MemFree(name);
  MemFree(text);
}

UiFontEntry::~UiFontEntry() {
  MemFree(name);
  delete font;
}

UiForm::UiForm(Layer* target, const char* path) : target_(target) {
  // LoadDef has to come first, since Init activates a page that it reads.
  LoadDef(path);
  Init();
}

UiForm::~UiForm() {
  // Release reaches the current page through pages_, so it must run before the pages are cleared.
  // Fonts and variables go last because controls point into them.
  Release();
  pages_.Clear();
  fonts_.Clear();
  vars_.Clear();
}

// The two sprite files stay cached while the form lives.
void UiForm::Init() {
  checkSprite_ = LoadMandatory(kCheckSprite);
  radioSprite_ = LoadMandatory(kRadioSprite);
  if (UiPage* page = CurrentPage()) page->Activate();
}

void UiForm::Release() {
  delete checkSprite_;
  checkSprite_ = nullptr;
  delete radioSprite_;
  radioSprite_ = nullptr;
  if (UiPage* page = CurrentPage()) page->Deactivate();
}

void UiForm::Draw() {
  if (target_ == nullptr) return;
  target_->Clear();
  if (UiPage* page = CurrentPage()) page->Draw(target_);
}

int UiForm::HandleEvent(int event, intptr_t param, const char** command) {
  const char* own = "";
  if (command == nullptr) command = &own;
  // A press on empty space must not repeat the command of the last one.
  *command = "";
  UiPage* page = CurrentPage();
  if (page == nullptr) return kUiNotHandled;
  const int result = page->HandleEvent(event, param, command);
  const char* text = *command;
  // Empty commands and those starting with '*' are left to the caller. For a name that matches no
  // page, FindPage gives -1 and GotoPageAt ignores it, yet the caller still gets kUiCommand.
  if (result == kUiCommand && text[0] != '*' && text[0] != '\0') GotoPage(text);
  return result;
}

void UiForm::GotoPage(const char* name) { GotoPageAt(FindPage(name)); }

void UiForm::GotoPageAt(int i) {
  if (i < 0 || i >= pages_.Count() || i == current_) return;
  // The old page is deactivated before current_ changes, because CurrentPage looks it up through
  // current_.
  if (UiPage* old = CurrentPage()) old->Deactivate();
  current_ = i;
  pages_.At(i)->Activate();
}

int UiForm::FindPage(const char* name) const {
  if (name == nullptr) return -1;
  for (int i = 0; i < pages_.Count(); ++i) {
    if (EqualNoCase(pages_.At(i)->Name(), name)) return i;
  }
  return -1;
}

UiControl* UiForm::FindControl(const char* name) const {
  for (int i = 0; i < pages_.Count(); ++i) {
    if (UiControl* c = pages_.At(i)->FindControl(name)) return c;
  }
  return nullptr;
}

UiControl* UiForm::FocusFirst() {
  UiPage* page = CurrentPage();
  return page != nullptr ? page->FocusFirst() : nullptr;
}

UiPage* UiForm::CurrentPage() const {
  return current_ >= 0 && current_ < pages_.Count() ? pages_.At(current_) : nullptr;
}

UiPage* UiForm::AddPage(const char* name) {
  UiPage* page = new UiPage(this, name);
  pages_.Add(page);
  return page;
}

Font* UiForm::GetFont(const char* name) {
  // Replaced before the search, so null and "font1" share one cache entry.
  if (name == nullptr) name = kDefaultFont;
  for (int i = 0; i < fonts_.Count(); ++i) {
    if (EqualNoCase(fonts_.At(i)->name, name)) return fonts_.At(i)->font;
  }
  UiFontEntry* entry = new UiFontEntry;
  entry->name = DupString(name);
  entry->font = new Font;
  fonts_.Add(entry);
  entry->font->Load(name);
  return entry->font;
}

// Variables.

UiVar* UiForm::FindVar(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < vars_.Count(); ++i) {
    if (EqualNoCase(vars_.At(i)->name, name)) return vars_.At(i);
  }
  return nullptr;
}

int32_t UiForm::GetVar(const char* name) const {
  const UiVar* var = FindVar(name);
  return var != nullptr ? var->value : 0;
}

const char* UiForm::GetVarText(const char* name) const {
  const UiVar* var = FindVar(name);
  return var != nullptr ? var->text : nullptr;
}

int32_t* UiForm::VarRef(const char* name) {
  if (name == nullptr) return nullptr;
  UiVar* var = FindVar(name);
  if (var == nullptr) {
    AddVar(name, 0, nullptr);
    // AddVar appends, so the new variable is the last one.
    var = vars_.At(vars_.Count() - 1);
  }
  return &var->value;
}

int32_t UiForm::SetVar(const char* name, int32_t value) {
  if (name == nullptr) return 0;
  int32_t* ref = VarRef(name);
  // Read before the write; setting a new variable to 5 and then to 7 returns 0 and then 5.
  const int32_t old = *ref;
  *ref = value;
  return old;
}

// A second variable of the same name is stored but stays hidden from lookups by name, since
// FindVar stops at the first match; VarAt still reaches it.
void UiForm::AddVar(const char* name, int32_t value, const char* text) {
  UiVar* var = new UiVar;
  var->name = DupString(name != nullptr ? name : "");
  var->isString = text != nullptr ? 1 : 0;
  var->value = value;
  var->text = DupString(text);
  vars_.Add(var);
}

// Text replacement.

void SetControlText(UiForm* form, const char* name, const char* text) {
  SetControlTextAlt(form, name, text);
}

const char* SetControlTextAlt(UiForm* form, const char* name, const char* text) {
  UiControl* c = form != nullptr ? form->FindControl(name) : nullptr;
  if (c == nullptr) return nullptr;
  c->SetText(text);
  // Returns the control's own copy, not the text passed in.
  return c->Text();
}

// Unlike SetControlTextAlt, this needs a non-null form.
bool FocusFirstIfUnfocused(UiForm* form) {
  UiPage* page = form->CurrentPage();
  const UiControl* focus = page != nullptr ? page->FocusedControl() : nullptr;
  // A control the page reports while its focused flag is 0 counts as no focus.
  if (page == nullptr || (focus != nullptr && focus->focused)) return false;
  form->FocusFirst();
  return true;
}
