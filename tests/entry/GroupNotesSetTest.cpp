// The group and memo editors: the placeholder of an empty group list, duplicates refused, a used
// group kept, the last group deleted; a deleted memo that lines use kept readable with its
// number coming back, numbers never reused, the rebuild keeping a future budget's memo, and a
// long memo list starting collapsed.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QPushButton>

#include "data/Notes.h"
#include "entry/AccCalc.h"
#include "entry/AccGraph.h"
#include "entry/GroupSet.h"
#include "entry/NameSet.h"
#include "entry/NotesSet.h"
#include "store/Funcs.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/UserInput.h"
#include "tests/entry/EntryDialogFixture.h"

namespace nktest {
namespace {

class ListEditorTest : public EntryDialogTest {
 protected:
  QString Put(const QString& code, const QString& text, int type = 0) {
    nk::OpenedTable open(*form_->NotesTable, 2);
    return form_->PutNotes(code, text, QString(), type);
  }
  QStringList Groups() {
    QStringList list;
    form_->GroupSetRead(list);
    return list;
  }
  // Answers the name dialog that the next step opens with text (or cancels it).
  static void NameAnswer(const QString& text, bool ok = true) {
    WhenShown<TNameSetForm>([text, ok](TNameSetForm& n) {
      if (!text.isNull()) TypeInto(n.NameEdit, text);
      Click(ok ? n.OkBtn : n.CancelBtn);
    });
  }
};

TEST(NameSetTexts, CaptionAndPromptByKindAndMode) {
  EXPECT_EQ(nk::NameSetTextsFor("Group", emAdd).caption, "新しいグループを作る");
  EXPECT_EQ(nk::NameSetTextsFor("Group", emDel).prompt, "削除するグループ");
  EXPECT_EQ(nk::NameSetTextsFor("Notes", emRep).prompt, "メモを変更してください。");
}

// The name dialog's title bar names what it does, as its header does.
TEST_F(ListEditorTest, NameDialogTitleFollowsKindAndMode) {
  const struct {
    const char* kind;
    TEditMode mode;
    const char* title;
  } cases[] = {{"Group", emAdd, "新しいグループを作る"}, {"Group", emRep, "グループを変更する"},
               {"Group", emDel, "グループを削除する"},   {"Notes", emAdd, "新しいメモを作る"},
               {"Notes", emRep, "メモを変更する"},       {"Notes", emDel, "メモを削除する"}};
  for (const auto& c : cases) {
    QString title, header;
    WhenShown<TNameSetForm>([&](TNameSetForm& n) {
      title = n.windowTitle();
      header = n.HeaderPanel->text();
      Click(n.CancelBtn);
    });
    QString name = QStringLiteral("通販");
    EXPECT_EQ(ExecuteNameSet(QString::fromUtf8(c.kind), c.mode, name), mrCancel);
    EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.kind << ' ' << c.mode;
    EXPECT_EQ(header, QString::fromUtf8(c.title));
  }
}

// A name cut at the field's limit keeps whole characters, and Ctrl+Z takes the input back as in
// every other field, however it came in.
TEST_F(ListEditorTest, ANameCutAtTheLimitOnAWholeCharacterCanBeUndone) {
  const QString before(nk::kNameMaxLength - 2, u'あ');
  const QString input = QString::fromUtf16(u"い😀");
  enum How { Typed, Composed, Pasted, PastedFromTheMenu, MiddleButton, Dropped };
  const struct {
    const char* what;
    How how;
  } cases[] = {{"typed", Typed},          {"composed", Composed},         {"pasted", Pasted},
               {"menu's paste", PastedFromTheMenu}, {"middle button", MiddleButton}, {"dropped", Dropped}};
  ScopedMessageResponder boxes;
  for (const auto& c : cases) {
    if (c.how == MiddleButton && !QGuiApplication::clipboard()->supportsSelection()) continue;
    QString kept, undone;
    int caret = -1;
    WhenShown<TNameSetForm>([&](TNameSetForm& n) {
      QLineEdit* e = n.NameEdit;
      e->setText(before);
      e->setFocus();
      e->end(false);
      switch (c.how) {
        case Typed:
          UserKeyText(e, input);
          break;
        case Composed: {
          QInputMethodEvent composing(input, {});
          QApplication::sendEvent(e, &composing);
          QInputMethodEvent commit;
          commit.setCommitString(input);
          QApplication::sendEvent(e, &commit);
          break;
        }
        case Pasted:
          QApplication::clipboard()->setText(input);
          UserKey(e, Qt::Key_V, Qt::ControlModifier);
          break;
        case PastedFromTheMenu: {
          QApplication::clipboard()->setText(input);
          // The menu's item is chosen with its key, from inside the menu's loop.
          QTimer menuOpen;
          menuOpen.setInterval(5);
          QObject::connect(&menuOpen, &QTimer::timeout, [&menuOpen] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
              menuOpen.stop();
              UserKey(menu, Qt::Key_P);
            }
          });
          menuOpen.start();
          QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
          QApplication::sendEvent(e, &menu);
          EXPECT_TRUE(QTest::qWaitFor([&] { return !menuOpen.isActive() && QApplication::activePopupWidget() == nullptr; },
                                      kWindowWaitMs));
          break;
        }
        case MiddleButton:
          QApplication::clipboard()->setText(input, QClipboard::Selection);
          UserClick(e, QPoint(e->width() - 2, e->height() / 2), Qt::MiddleButton);
          break;
        case Dropped: {
          QMimeData data;
          data.setText(input);
          const QPoint at(e->width() - 2, e->height() / 2);
          QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(e, &enter);
          QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(e, &drop);
          break;
        }
      }
      kept = e->text();
      caret = e->cursorPosition();
      UserKey(e, Qt::Key_Z, Qt::ControlModifier);
      undone = e->text();
      Click(n.CancelBtn);
    });
    QString name;
    ExecuteNameSet(u"Group"_qs, emAdd, name);
    // (A drop goes in where it lands.)
    const qsizetype at = kept.indexOf(u'い');
    EXPECT_EQ(kept, c.how == Dropped && at >= 0 ? before.left(at) + u'い' + before.mid(at) : before + u'い') << c.what;
    EXPECT_EQ(caret, at + 1) << c.what;
    EXPECT_EQ(undone, before) << c.what << ": undo";
  }
}

// A dialog that shows a long name only to confirm its deletion shows it from its first
// character, as the name was written, not scrolled to its end.
TEST_F(ListEditorTest, DeletingDialogsShowALongNameFromItsStart) {
  const QString name = QStringLiteral("家族全員の預金と証券口座の合計残高の推移（毎月末時点の比較用・二〇二五年度から）");
  // Where the field draws the name's first character (left of 0 when scrolled past it).
  const auto shownFrom = [](QLineEdit* e) {
    qreal first = -1000;
    for (const DrawnText& t : TextsDrawnBy(e))
      if (first == -1000 || t.at.x() < first) first = t.at.x();
    return first;
  };
  qreal calc = -1000, graph = -1000, names = -1000;
  WhenShown<TAccCalcForm>([&](TAccCalcForm& f) {
    calc = shownFrom(f.NameEdit);
    Click(f.CancelBtn);
  });
  int index = AccountList->IndexOfKey(u"4A100001"_qs);
  QString row = u".24A100001\t"_qs + name + u"\t\t4A\t1A000001"_qs;
  ExecuteAccCalc(u"Viewer"_qs, emDel, index, row);
  WhenShown<TAccGraphForm>([&](TAccGraphForm& f) {
    graph = shownFrom(f.NameEdit);
    f.reject();
  });
  bool mode = true;
  QString data = name + u"\t1A000001"_qs;
  ExecuteAccGraph(emDel, mode, data);
  WhenShown<TNameSetForm>([&](TNameSetForm& f) {
    names = shownFrom(f.NameEdit);
    Click(f.CancelBtn);
  });
  QString text = name;
  ExecuteNameSet(u"Group"_qs, emDel, text);
  EXPECT_GE(calc, 0) << "calculation account";
  EXPECT_GE(graph, 0) << "balance-trend graph";
  EXPECT_GE(names, 0) << "group";
}

TEST_F(ListEditorTest, EmptyGroupListShowsThePlaceholderAndAGroupAddedReplacesIt) {
  WhenShown<TGroupSetForm>([](TGroupSetForm& f) {
    EXPECT_EQ(f.List, QStringList{".2000000\t-まだグループは登録されていません-"});
    EXPECT_FALSE(f.RepBtn->isEnabled());
    NameAnswer(QStringLiteral("旅行"));
    Click(f.AddBtn);
    EXPECT_EQ(f.List, QStringList{".2000001\t旅行"});
    EXPECT_EQ(f.Marks()[0], 1);
    Shot(&f, "groupset.png");
    Click(f.OKBtn);
  });
  ExecuteGroupSet();
  EXPECT_EQ(Groups(), QStringList{".2000001\t旅行"});
  nk::OpenedTable open(*form_->NotesTable, 2);
  EXPECT_TRUE(form_->IsNotesShow(nk::kGroupCode, "000001"));
}

// A right click on the placeholder of an empty list opens the menu without selecting the line:
// the placeholder is never highlighted and no change or delete is offered for it.
TEST_F(ListEditorTest, ARightClickOnThePlaceholderSelectsNothing) {
  int selected = 0;
  bool repOffered = true;
  WhenShown<TGroupSetForm>([&](TGroupSetForm& f) {
    ASSERT_EQ(f.List, QStringList{".2000000\t-まだグループは登録されていません-"});
    f.SelectRow(-1);  // no row selected: the right click alone would select one
    TDrawGrid* g = f.ListFrame->Grid;
    UserClick(g->viewport(), g->CellRect(0, 1).ToQRect().center(), Qt::RightButton);
    EXPECT_EQ(OpenPopup(), f.PopupMenu1);
    selected = f.SelectedRow();
    repOffered = f.RepMenu->isEnabled() || f.DelMenu->isEnabled();
    if (QWidget* menu = OpenPopup()) menu->close();
    Click(f.CancelBtn);
  });
  ExecuteGroupSet();
  EXPECT_EQ(selected, -1);
  EXPECT_FALSE(repOffered);
}

TEST_F(ListEditorTest, DuplicateGroupTextsAreRefusedAndAnUnchangedRenameChangesNothing) {
  Put(nk::kGroupCode, "A");
  Put(nk::kGroupCode, "B");
  ScopedMessageResponder answers;
  WhenShown<TGroupSetForm>([](TGroupSetForm& f) {
    NameAnswer(QStringLiteral("A"));
    Click(f.AddBtn);
    f.SelectRow(2);
    NameAnswer(QStringLiteral("A"));
    Click(f.RepBtn);
    NameAnswer(QString());  // the text left as it is
    Click(f.RepBtn);
    EXPECT_FALSE(f.GroupModified);
    EXPECT_EQ(f.List, (QStringList{".2000001\tA", ".2000002\tB"}));
    Click(f.CancelBtn);
  });
  ExecuteGroupSet();
  EXPECT_EQ(answers.Texts(), (QStringList(2, "同じグループ名のデータが登録済みです。")));
}

TEST_F(ListEditorTest, UsedGroupStaysAndDeletingTheLastGroupEmptiesTheTable) {
  Put(nk::kGroupCode, "A");
  TActData line = Line("2024/05/02", "1A000001", "7A000001", -500);
  line.Group = "A";
  Store(line);
  Put(nk::kGroupCode, "B");
  ScopedMessageResponder answers;
  WhenShown<TGroupSetForm>([](TGroupSetForm& f) {
    Click(f.DelBtn);  // A, which the line uses
    f.SelectRow(2);
    NameAnswer(QString());
    Click(f.DelBtn);
    EXPECT_EQ(f.List, QStringList{".2000001\tA"});
    Click(f.OKBtn);
  });
  ExecuteGroupSet();
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith("このグループはアクチュアルデータデータで使用されているため"));
  EXPECT_EQ(Groups(), QStringList{".2000001\tA"});

  // Without lines the only group goes, and OK leaves the table without groups.
  form_->ActualTable->CreateTable();
  WhenShown<TGroupSetForm>([](TGroupSetForm& f) {
    NameAnswer(QString());
    Click(f.DelBtn);
    EXPECT_EQ(f.List, QStringList{".2000000\t -まだグループは登録されていません-"});  // one blank further in
    Click(f.OKBtn);
  });
  ExecuteGroupSet();
  EXPECT_TRUE(Groups().isEmpty());
}

TEST_F(ListEditorTest, DeletedMemoInUseStaysReadableAndItsNumberComesBack) {
  TActData line = Line("2024/05/02", "1A000001", "7A000001", -500);
  line.Notes = "ランチ";
  Store(line);
  const QString number = Put("7A000001", "ランチ");
  Put("7A000001", "夕食");
  const auto selectMemo = [](TNotesSetForm& f, const QString& text) {
    for (int i = 0; i < f.List.size(); ++i)
      if (GetTabField(f.List[i], 2) == text) {
        f.SelectLine(i);
        return;
      }
    ADD_FAILURE() << "no memo " << text.toStdString();
  };
  WhenShown<TNotesSetForm>([&](TNotesSetForm& f) {
    Shot(&f, "notesset.png");
    selectMemo(f, "ランチ");
    NameAnswer(QString());
    Click(f.DelBtn);
    EXPECT_EQ(f.DeleteList.size(), 1);
    Click(f.OKBtn);
  });
  ExecuteNotesSet();
  {
    nk::OpenedTable open(*form_->NotesTable, 2);
    EXPECT_EQ(form_->GetNotes("7A000001", number), "ランチ");
    EXPECT_FALSE(form_->IsNotesShow("7A000001", number));
  }
  QStringList shown;
  form_->NotesRead(shown, "7A000001");
  EXPECT_EQ(shown, QStringList{"夕食"});

  // Added again in its category: the old number, shown again.
  WhenShown<TNotesSetForm>([&](TNotesSetForm& f) {
    selectMemo(f, "夕食");
    NameAnswer(QStringLiteral("ランチ"));
    Click(f.AddBtn);
    EXPECT_TRUE(f.DeleteList.isEmpty());
    Click(f.OKBtn);
  });
  ExecuteNotesSet();
  nk::OpenedTable open(*form_->NotesTable, 2);
  EXPECT_TRUE(form_->IsNotesShow("7A000001", number));
}

// The memo list has no column title, so no title row: the editor opens on its first row, the
// trade memos' section, and a right click on that row selects it for the menu.
TEST_F(ListEditorTest, MemoEditorHasNoTitleRowAndOpensOnItsFirstRow) {
  Put("7A000001", "ランチ");
  WhenShown<TNotesSetForm>([](TNotesSetForm& f) {
    Shot(&f, "notesset-first.png");
    TDrawGrid* g = f.ListFrame->Grid;
    EXPECT_EQ(g->FixedRows(), 0);
    EXPECT_EQ(f.SelectedRow(), 0);
    EXPECT_EQ(f.SelectedLine(), LineOfCode(f.List, "IH900000"));
    EXPECT_EQ(g->TopRow(), 0);
    ClickLine(f.ListFrame, LineOfCode(f.List, "7A000001"), 80);
    EXPECT_NE(f.SelectedRow(), 0);
    UserClick(g->viewport(), g->CellRect(0, 0).ToQRect().center(), Qt::RightButton);
    EXPECT_EQ(OpenPopup(), f.PopupMenu1);
    EXPECT_EQ(f.SelectedRow(), 0);
    if (QWidget* menu = OpenPopup()) menu->close();
    Click(f.CancelBtn);
  });
  ExecuteNotesSet();
}

TEST(NotesNumbers, DeletedHighestNumberIsNeverReused) {
  QStringList list = {"-27A000001\t食費", ".37A000001000001\tA"};
  QStringList deleted = {".37A000001000002\tB"};
  EXPECT_EQ(nk::NewMemoNumber(list, deleted, "7A000001", "C"), "000003");
  EXPECT_EQ(nk::NewMemoNumber(list, deleted, "7A000001", "B"), "000002");
  EXPECT_TRUE(deleted.isEmpty());
  EXPECT_EQ(nk::NewMemoNumber(list, deleted, "7A800000", "B"), "000001");
}

TEST_F(ListEditorTest, RebuildKeepsAFutureBudgetMemoAndDropsUnusedOnes) {
  const QString used = Put("7A000001", "予算のメモ");
  Put("7A000001", "未使用");
  Put("7A000001", "非表示", 1);
  {
    TBudgetTable& b = *form_->BudgetTable;
    nk::OpenedTable open(b, 1);
    b.Append();
    b.SetBKey(QStringLiteral("2099/120001") + nk::FormatNumber(1, 8));
    b.SetBCatNo("7A000001");
    b.SetBNotNo(used);
    b.SetBValue(Currency::FromInt(-1000));
    b.Post();
  }
  ScopedMessageResponder answers(mrOk);
  WhenShown<TNotesSetForm>([](TNotesSetForm& f) {
    Click(f.MakeBtn);
    QStringList memos;
    for (const QString& r : f.List)
      if (nk::IsMemoRow(r)) memos << GetTabField(r, 2);
    EXPECT_EQ(memos, QStringList{"予算のメモ"});
    Click(f.CancelBtn);
  });
  ExecuteNotesSet();
  EXPECT_EQ(answers.Texts().size(), 1);
}

TEST_F(ListEditorTest, MoreThan500MemosStartCollapsed) {
  {
    nk::OpenedTable open(*form_->NotesTable, 2);
    for (int i = 0; i < 501; ++i) form_->PutNotes("7A000001", QStringLiteral("メモ%1").arg(i), QString(), 0);
  }
  WhenShown<TNotesSetForm>([](TNotesSetForm& f) {
    const int food = LineOfCode(f.List, "7A000001");
    EXPECT_TRUE(f.List[food].startsWith(u'+'));
    EXPECT_EQ(ShowLine(f.ListFrame, food + 1), -1);
    Click(f.CancelBtn);
  });
  ExecuteNotesSet();
}

}  // namespace
}  // namespace nktest
