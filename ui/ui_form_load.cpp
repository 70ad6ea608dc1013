// UiForm::LoadDef: the reader of form definition files. Each tag line goes
// to one small handler of the tag table; control handlers return the new
// control, which then takes the attributes every control reads. Between
// lines the reader keeps the current page, its defaults (ALIGN, FONT,
// WIDTH), the running depth counter and the most recent SELECTION.
#include <cstring>

#include "engine/critical_error.h"
#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"
#include "ui/def_attr_list.h"
#include "ui/def_scan.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_button.h"
#include "ui/ui_check.h"
#include "ui/ui_empty.h"
#include "ui/ui_select_line.h"
#include "ui/ui_selection.h"
#include "ui/ui_slider.h"
#include "ui/ui_text.h"

namespace {

// The extra byte is for the terminator: a line of exactly kDefMaxLine characters still fits, and
// NextDefLine reports a longer one as -1.
constexpr size_t kLineBuffer = kDefMaxLine + 1;
constexpr char kCheckBox[] = "ui\\ui_check.spr";
constexpr char kRulerImage[] = "ruler.zbm";

// TITLE with every backslash-n made a line break; owned.
char* TitleText(const char* title) {
  char* out = DupString(title);
  // Converts in place: w can't overtake r, because each two-character escape shrinks to one
  // character. The four characters of A\nB end up as three with the terminator moved up, and a
  // lone backslash at the end is copied as it is.
  char* w = out;
  for (const char* r = out; *r != '\0'; ++r) {
    if (r[0] == '\\' && r[1] == 'n') {
      *w++ = '\n';
      ++r;
    } else {
      *w++ = *r;
    }
  }
  *w = '\0';
  return out;
}

// A file-name attribute: the fallback when absent, none when empty.
const char* FileAttr(const DefAttrList& attrs, const char* name, const char* fallback) {
  const char* value = attrs.GetString(name, fallback);
  // An attribute written as empty switches the fallback off: CHECK without IMG gets kCheckBox,
  // while CHECK with an empty IMG gets no box file.
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// 1 with a line in `line`, -1 for a line too long for it (skipped whole),
// 0 at the end of the text.
int NextDefLine(const char** cursor, char (&line)[kLineBuffer]) {
  // Measured before ReadLine moves the cursor on; afterwards the buffer alone couldn't tell a cut
  // line from one that just fits.
  const size_t length = strcspn(*cursor, "\r\n");
  if (!IniFile::ReadLine(line, sizeof line, cursor)) return 0;
  return length > kDefMaxLine ? -1 : 1;
}

// Carries the state that outlives a single line, for the length of one LoadDef call. It owns the
// align_ and font_ copies, so copying the reader is forbidden: both copies would free the same
// strings. The form, the page and the selection are only borrowed.
class DefReader {
 public:
  explicit DefReader(UiForm* form) : form_(form) {}
  DefReader(const DefReader&) = delete;
  DefReader& operator=(const DefReader&) = delete;
  ~DefReader() {
    MemFree(align_);
    MemFree(font_);
  }

  void Line(const DefAttrList& attrs, int tag);

 private:
  // What every tag line reads, with its defaults.
  struct Common {
    // May point at font_ itself, which Page frees. A handler that replaces the page defaults must
    // not use this pointer, and Page leaves its Common argument unnamed.
    const char* font;
    char* title;  // owned
    const char* var;
    int32_t value, x, y, z;
  };
  using Handler = UiControl* (DefReader::*)(const DefAttrList&, const Common&);
  struct Row {
    int tag;
    Handler handler;
  };
  static const Row kRows[];

  Common ReadCommon(const DefAttrList& attrs) const;
  void ApplyCommon(UiControl* control, const DefAttrList& attrs, const Common& c);
  const char* ObjName(const DefAttrList& attrs) const { return attrs.GetString("OBJNAME", nullptr); }

  UiControl* Page(const DefAttrList& attrs, const Common& c);
  UiControl* Empty(const DefAttrList& attrs, const Common& c);
  UiControl* Button(const DefAttrList& attrs, const Common& c);
  UiControl* Check(const DefAttrList& attrs, const Common& c);
  UiControl* Ruler(const DefAttrList& attrs, const Common& c);
  UiControl* Text(const DefAttrList& attrs, const Common& c);
  UiControl* SelectLine(const DefAttrList& attrs, const Common& c);
  UiControl* Selection(const DefAttrList& attrs, const Common& c);
  UiControl* Option(const DefAttrList& attrs, const Common& c);
  UiControl* Bitmap(const DefAttrList& attrs, const Common& c);
  UiControl* Const(const DefAttrList& attrs, const Common& c);
  UiControl* Slider(const DefAttrList& attrs, const Common& c);

  UiForm* form_;
  // Null until the first PAGE line. The handlers use it unchecked and rely on the guard in Line.
  UiPage* page_ = nullptr;
  char* align_ = nullptr;  // the page defaults
  char* font_ = nullptr;
  int32_t width_ = -1;
  // The depth given to the next control that has no Z of its own.
  int32_t z_ = 1;
  UiSelection* selection_ = nullptr;  // kept across PAGE lines
};

// Line looks tags up here and ignores a tag without a row, so a new tag needs both a handler and
// an entry.
const DefReader::Row DefReader::kRows[] = {
    {kDefPage, &DefReader::Page},         {kDefEmpty, &DefReader::Empty},
    {kDefButton, &DefReader::Button},     {kDefCheck, &DefReader::Check},
    {kDefRuler, &DefReader::Ruler},       {kDefText, &DefReader::Text},
    {kDefSelectLine, &DefReader::SelectLine}, {kDefSelection, &DefReader::Selection},
    {kDefOption, &DefReader::Option},     {kDefBitmap, &DefReader::Bitmap},
    {kDefConst, &DefReader::Const},       {kDefSlider, &DefReader::Slider},
};

// Runs one parsed line: reads the shared attributes, calls the handler for the tag, then applies
// those attributes to the control it returned. A null result (PAGE, OPTION, CONST) skips
// ApplyCommon, so such lines don't advance the depth counter.
void DefReader::Line(const DefAttrList& attrs, int tag) {
  // Lines before the first page have no page to join; CONST needs none.
  if (page_ == nullptr && tag != kDefPage && tag != kDefConst) return;
  for (const Row& row : kRows) {
    if (row.tag != tag) continue;
    Common c = ReadCommon(attrs);
    if (UiControl* control = (this->*row.handler)(attrs, c)) ApplyCommon(control, attrs, c);
    // Freed whether or not a control was made, so whatever a handler passes the title to has to
    // keep its own copy, as AddOption does.
    MemFree(c.title);
    return;
  }
}

DefReader::Common DefReader::ReadCommon(const DefAttrList& attrs) const {
  Common c;
  c.font = attrs.GetString("FONT", font_);
  c.title = TitleText(attrs.GetString("TITLE", ""));
  c.var = attrs.GetString("VAR", "");
  c.value = attrs.GetInt("VALUE", 0);
  c.x = attrs.GetInt("X", -1);
  c.y = attrs.GetInt("Y", -1);
  c.z = attrs.GetInt("Z", z_);
  return c;
}

// Needs a current page for the hotkeys. That holds because CONST, the one tag let through without
// a page, returns no control.
void DefReader::ApplyCommon(UiControl* control, const DefAttrList& attrs, const Common& c) {
  const int32_t hotkey = attrs.GetInt("HOTKEY", 0);
  // HOTKEY is a bit mask: 1 and 2 choose one slot each, 3 takes both. A later control on the page
  // with the same bit replaces the earlier one.
  if (hotkey & 1) page_->hotkeyA = control;
  if (hotkey & 2) page_->hotkeyB = control;
  if (attrs.GetInt("KEYFOCUS", 1) == 0) control->keyFocusable = 0;
  control->align = ParseAlign(attrs.GetString("ALIGN", align_));
  control->noHeight = attrs.GetInt("NOHEIGHT", 0);
  control->width = attrs.GetInt("WIDTH", width_);
  control->height = attrs.GetInt("HEIGHT", -1);
  control->z = c.z;
  control->x = c.x;
  control->y = c.y;
  // Numbering goes on from the depth just used, even an explicit one: on a new page, controls with
  // no Z, Z=10 and no Z get depths 1, 10 and 11.
  z_ = c.z + 1;
}

// Starts a page and resets the defaults for the lines that follow. ALIGN, FONT and WIDTH missing
// from the PAGE line go back to LEFT, font1 and -1 and are not inherited from the previous page.
UiControl* DefReader::Page(const DefAttrList& attrs, const Common&) {
  page_ = form_->AddPage(attrs.GetString("NAME", "unnamed"));
  page_->SetImage(FileAttr(attrs, "IMG", nullptr));
  char* align = DupString(attrs.GetString("ALIGN", "LEFT"));
  char* font = DupString(attrs.GetString("FONT", "font1"));
  MemFree(align_);
  MemFree(font_);
  align_ = align;
  font_ = font;
  width_ = attrs.GetInt("WIDTH", -1);
  z_ = 1;
  return nullptr;
}

UiControl* DefReader::Empty(const DefAttrList& attrs, const Common&) {
  return page_->AddEmpty(attrs.GetString("PAGE", ""));
}

UiControl* DefReader::Button(const DefAttrList& attrs, const Common& c) {
  return page_->AddButton(c.title, form_->GetFont(c.font), attrs.GetString("PAGE", ""), ObjName(attrs));
}

// VALUE is read again here with the default -1 in place of c.value, whose default 0 would look the
// same as a written VALUE=0.
UiControl* DefReader::Check(const DefAttrList& attrs, const Common& c) {
  return page_->AddCheck(c.title, form_->GetFont(c.font), form_->VarRef(c.var),
                         FileAttr(attrs, "IMG", kCheckBox), attrs.GetInt("VALUE", -1),
                         attrs.GetInt("STATENUM", -1), attrs.GetString("PAGE", nullptr),
                         ObjName(attrs), FileAttr(attrs, "FOCUS", nullptr));
}

// A bitmap with a fixed image and no command, phase or name. Position, size, depth and hotkey
// attributes still work, since ApplyCommon gets the returned control.
UiControl* DefReader::Ruler(const DefAttrList&, const Common&) {
  return page_->AddBitmap(kRulerImage, nullptr, nullptr, nullptr, nullptr);
}

UiControl* DefReader::Text(const DefAttrList& attrs, const Common& c) {
  return page_->AddText(c.title, form_->GetFont(c.font), ObjName(attrs));
}

UiControl* DefReader::SelectLine(const DefAttrList& attrs, const Common& c) {
  return page_->AddSelectLine(c.title, form_->GetFont(c.font), c.value, form_->VarRef(c.var),
                              FileAttr(attrs, "IMG", kCheckBox));
}

UiControl* DefReader::Selection(const DefAttrList&, const Common& c) {
  selection_ = page_->AddSelection(c.title, form_->GetFont(c.font), form_->VarRef(c.var));
  return selection_;
}

// Adds to the most recent selection, even when other controls were defined in between; an OPTION
// before any SELECTION is dropped. NextBmp counts only together with an image. Null is returned
// because an option is no control of the page and takes no depth.
UiControl* DefReader::Option(const DefAttrList& attrs, const Common& c) {
  if (selection_ == nullptr) return nullptr;
  const char* image = FileAttr(attrs, "IMG", nullptr);
  selection_->AddOption(c.title, image, c.value, image != nullptr ? attrs.GetInt("NextBmp", 0) : 0);
  return nullptr;
}

UiControl* DefReader::Bitmap(const DefAttrList& attrs, const Common&) {
  // Without PHASE the bitmap gets no variable at all, and VarRef isn't asked for an empty name.
  const char* phase = attrs.GetString("PHASE", nullptr);
  return page_->AddBitmap(FileAttr(attrs, "IMG", nullptr), FileAttr(attrs, "SPR", nullptr),
                          attrs.GetString("PAGE", nullptr),
                          phase != nullptr ? form_->VarRef(phase) : nullptr, ObjName(attrs));
}

// Each attribute is a new variable: quoted values are texts, a name without
// a value is the number 0.
UiControl* DefReader::Const(const DefAttrList& attrs, const Common&) {
  // LIVES=3 becomes a variable with the number ParseDefInt reads, while a quoted NAME="x" becomes
  // the text x with the number 0.
  for (int i = 0; i < attrs.Count(); ++i) {
    const DefAttr* a = attrs.At(i);
    if (a->quoted) {
      form_->AddVar(a->name, 0, a->value);
    } else {
      form_->AddVar(a->name, a->value != nullptr ? ParseDefInt(a->value, strlen(a->value)) : 0, nullptr);
    }
  }
  return nullptr;
}

UiControl* DefReader::Slider(const DefAttrList& attrs, const Common& c) {
  return page_->AddSlider(FileAttr(attrs, "SPR", nullptr), form_->GetFont(c.font),
                          attrs.GetString("PAGE", nullptr), ObjName(attrs), form_->VarRef(c.var),
                          FileAttr(attrs, "FOCUS", nullptr));
}

}  // namespace

// Replaces all pages of the form. The old ones are cleared before the file is read, so pointers to
// earlier pages or controls are invalid from here on. Variables are not cleared, and CONST lines
// add to them.
void UiForm::LoadDef(const char* path) {
  pages_.Clear();
  current_ = 0;
  void* text = nullptr;
  uint32_t size = 0;
  if (path == nullptr || gFileSystem == nullptr || gFileSystem->LoadFile(path, &text, &size) != 0) {
    FailedToOpenFile(path != nullptr ? path : "");
  }
  DefReader reader(this);
  DefAttrList attrs;
  char line[kLineBuffer];
  const char* cursor = static_cast<const char*>(text);
  int got;
  // Only 0 ends the loop. An overlong line (-1) and a line ParseDefTag rejects are passed over,
  // and reading goes on with the next.
  while ((got = NextDefLine(&cursor, line)) != 0) {
    int tag;
    if (got > 0 && ParseDefTag(line, &attrs, &tag)) reader.Line(attrs, tag);
  }
  // Freed only after the loop, because cursor walks through this block.
  MemFree(text);
}
