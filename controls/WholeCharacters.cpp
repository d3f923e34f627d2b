#include "controls/WholeCharacters.h"

#include <QLineEdit>
#include <QValidator>

namespace nk {

QString WithoutHalfCharacters(const QString& text, int& pos) {
  QString out;
  out.reserve(text.size());
  const int before = pos;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out += c;
      out += text.at(++i);
    } else if (c.isSurrogate()) {
      if (i < before) --pos;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// Every text is acceptable; a half character is taken out of it.
class WholeCharactersValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    for (QChar c : input)
      if (c.isSurrogate()) {
        input = WithoutHalfCharacters(input, pos);
        break;
      }
    return Acceptable;
  }
};

}  // namespace

void KeepWholeCharacters(QLineEdit* edit) { edit->setValidator(new WholeCharactersValidator(edit)); }

}  // namespace nk
