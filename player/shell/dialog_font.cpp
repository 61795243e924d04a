/*
 * Gives a dialog's controls a normal-weight font, built from the first dialog that asks and shared
 * through Program() afterwards. DeleteDialogFonts sets the handles back to null, so a later call
 * would build the font again.
 */
#include "shell/dialog_font.h"

#include <initializer_list>

#include "shell/program_state.h"

namespace qvx::player {

namespace {

BOOL CALLBACK SetChildFont(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

}  // namespace

void ApplyNormalDialogFont(HWND dialog) {
  HFONT& font = Program().normalDialogFont;
  if (!font) {
    auto* dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    // WM_GETFONT returns null for a dialog in the system font; the stock GUI font is the pattern
    // then.
    if (!dialogFont || !GetObjectW(dialogFont, sizeof description, &description)) {
      dialogFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
      GetObjectW(dialogFont, sizeof description, &description);
    }
    description.lfWeight = FW_NORMAL;
    font = CreateFontIndirectW(&description);
  }
  if (font) EnumChildWindows(dialog, SetChildFont, reinterpret_cast<LPARAM>(font));
}

void DeleteDialogFonts() {
  for (HFONT* font : {&Program().normalDialogFont, &Program().boldAboutFont}) {
    if (*font) DeleteObject(*font);
    *font = nullptr;
  }
}

}  // namespace qvx::player
