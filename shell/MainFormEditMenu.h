#pragma once
// The main window's Edit menu: text editing, register lines, accounts and categories. Which items
// show and which are enabled are pure functions of the state, so the window only asks them.
// The commands are methods of TMainForm (shell/MainFormEditMenu.cpp).
#include <QString>

#include "shell/MainFormFrames.h"

class QAction;
class QMenu;

namespace nk {

// What the text-editing items look at.
struct TextEditState {
  bool undoBuffered = false;      // the program's undo buffer holds an entry
  bool focusIsEdit = false;       // the focused control is a single-line edit
  bool editCanUndo = false;       // ... that can undo itself
  bool hasSelection = false;      // ... with selected text
  bool readOnly = false;          // ... that is read-only
  bool clipboardHasText = false;  // the clipboard offers plain text
};
struct TextEditEnabling {
  bool undo = false;
  bool cut = false;
  bool copy = false;
  bool paste = false;
};
TextEditEnabling TextEditEnabledFor(const TextEditState& state);

// Which groups of the menu show for a frame state.
struct EditMenuGroups {
  bool registerLines = false;  // line cut .. today copy: while the register is shown
  bool checkItems = false;     // the check-mark items: while the register shows actual lines
  bool accountsAndCategories = false;  // while the money viewer is shown
  QString todayCopyCaption;    // "今月へコピー" for budget lines, else "今日へコピー"
};
EditMenuGroups EditMenuGroupsFor(const FrameState& state);

}  // namespace nk

// The Edit menu's items (submenus by their menu).
struct TEditMenuItems {
  QAction* UndoMenu = nullptr;
  QAction* CutMenu = nullptr;
  QAction* CopyMenu = nullptr;
  QAction* PasteMenu = nullptr;
  // Register lines.
  QAction* LineCutMenu = nullptr;
  QAction* LineCopyMenu = nullptr;
  QAction* LinePasteMenu = nullptr;
  QMenu* LineMoveMenu = nullptr;
  QAction* LineUpMenu = nullptr;
  QAction* LineDownMenu = nullptr;
  QAction* AllLineCatRepMenu = nullptr;
  QMenu* CheckLineCatRepMenu = nullptr;
  QAction* AllLineCutMenu = nullptr;
  QMenu* CheckLineCutMenu = nullptr;
  QAction* TodayCopyMenu = nullptr;
  QMenu* CheckOnMenu = nullptr;
  QAction* CheckOffMenu = nullptr;
  QMenu* AllLineCheckOnMenu = nullptr;
  QMenu* AllLineCheckOffMenu = nullptr;
  // Accounts.
  QMenu* AccAddMenu = nullptr;
  QAction* AccAdd1Menu = nullptr;
  QAction* AccAdd3Menu = nullptr;
  QAction* AccRepMenu = nullptr;
  QAction* AccDelMenu = nullptr;
  QMenu* AccPosMenu = nullptr;
  QAction* AccMovMenu = nullptr;
  // Categories.
  QMenu* CatAddMenu = nullptr;
  QAction* CatAdd1Menu = nullptr;
  QMenu* CatAdd10Menu = nullptr;
  QAction* CatAdd2Menu = nullptr;
  QMenu* CatAdd20Menu = nullptr;
  QAction* CatAdd3Menu = nullptr;
  QAction* CatRepMenu = nullptr;
  QAction* CatDelMenu = nullptr;
  QMenu* CatPosMenu = nullptr;
};
