// The record tables: the accessor rules shared by every field and the creation and opening that
// every table class shares. Layouts and key layouts are in NKTable.h.
#include "store/NKTable.h"

#include <QCoreApplication>

#include <algorithm>

#include "platform/Cp932.h"
#include "platform/MessageDlg.h"

void ShowDataStateError(TDataState State) {
  static const char* const kNames[] = {"Inactive", "Browse", "Edit", "Append"};
  const int i = static_cast<int>(State);
  const QString name = i >= 0 && i < 4 ? QString::fromLatin1(kNames[i]) : QString::number(i);
  MessageBoxCaption(QStringLiteral("DataState is ") + name, QCoreApplication::applicationFilePath(), mtCustom, mbOK);
}

namespace nk {

namespace {

// The field must lie inside the record of the open file. Opening through the record classes
// guarantees it; a table opened through the engine alone may hold shorter records.
bool FieldInRecord(const TBTree& table, size_t offset, size_t width) {
  return table.Active() && offset + width <= static_cast<size_t>(table.RecordSize());
}

}  // namespace

bool CanReadField(const TBTree& table, size_t offset, size_t width) {
  const TDataState state = table.DataState();
  if (state != dsBrowse && state != dsEdit) {
    ShowDataStateError(state);
    return false;
  }
  return FieldInRecord(table, offset, width);
}

bool CanWriteField(const TBTree& table, size_t offset, size_t width) {
  const TDataState state = table.DataState();
  if (state != dsEdit && state != dsAppend) {
    ShowDataStateError(state);
    return false;
  }
  return FieldInRecord(table, offset, width);
}

QString GetAnsiField(const TBTree& table, size_t offset, size_t width) {
  if (!CanReadField(table, offset, width)) return {};
  return FromAnsiZ(table.RecordPointer() + offset, static_cast<qsizetype>(width));
}

void SetAnsiField(TBTree& table, size_t offset, size_t width, const QString& value) {
  if (!CanWriteField(table, offset, width)) return;
  // ToAnsiLimited stops before a double-byte character that would not fit whole, so the field
  // never ends on a lone lead byte (which would swallow the NUL when read back as CP932).
  const QByteArray bytes = ToAnsiLimited(value, static_cast<qsizetype>(width) - 1);
  char* field = table.RecordPointer() + offset;
  std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
  field[bytes.size()] = '\0';
}

QString GetWideField(const TBTree& table, size_t offset, size_t units) {
  if (!CanReadField(table, offset, units * 2)) return {};
  return FromUtf16LEZ(table.RecordPointer() + offset, static_cast<qsizetype>(units));
}

void SetWideField(TBTree& table, size_t offset, size_t units, const QString& value) {
  if (!CanWriteField(table, offset, units * 2)) return;
  qsizetype n = std::min<qsizetype>(value.size(), static_cast<qsizetype>(units) - 1);
  // Keep a surrogate pair whole: drop its first half when the second does not fit.
  if (n > 0 && n < value.size() && value.at(n - 1).isHighSurrogate() && value.at(n).isLowSurrogate()) --n;
  const QByteArray bytes = ToUtf16LE(QStringView(value).left(n));
  char* field = table.RecordPointer() + offset;
  std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
  field[bytes.size()] = '\0';
  field[bytes.size() + 1] = '\0';
}

// ---- TRecordTableBase ----

TRecordTableBase::TRecordTableBase(QObject* AOwner, const QString& Path, const QString& Name, int Size)
    : TBTree(AOwner), FRecSize(Size) {
  TBTree::SetTableName(Path + Name);
  SetRecordSize(Size);
}

void TRecordTableBase::CreateTable() {
  SetRecordSize(FRecSize);
  TBTree::CreateTable(KeyLayout());
}

void TRecordTableBase::CreateIndex() { TBTree::CreateIndex(KeyLayout(), true); }

char* TRecordTableBase::OpenRecords(int Index) {
  if (TableName().isEmpty()) return nullptr;
  if (Active()) Close();
  char* buffer = TBTree::Open(Index);
  if (RecordSize() < FRecSize) {
    // A damaged or foreign file: its records do not hold this table's fields.
    const QString name = TableName();
    Close();
    throw EStructureError(name + QStringLiteral(" Data File Structure Error"));
  }
  return buffer;
}

}  // namespace nk
