#include "app/tmemo.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundVisible(false);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  if (source != nullptr && source->hasText()) insertPlainText(source->text());
}

void TMemo::TMemoLines::Add(std::string_view line) {
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  QTextDocument& document = *memo_.document();
  QTextCursor end(&document);
  end.movePosition(QTextCursor::End);
  // Like the system text box's own appending, an added line cannot be
  // undone; turning undo off also forgets the typing before it.
  document.setUndoRedoEnabled(false);
  // The last block is empty exactly when the text is empty or ends in a break.
  if (document.lastBlock().length() == 1)
    end.insertText(text + QLatin1Char('\n'));
  else
    end.insertText(QLatin1Char('\n') + text);
  document.setUndoRedoEnabled(true);
  memo_.MoveCaretToEndSoon();
}

void TMemo::MoveCaretToEndSoon() {
  // Once per command, after it returns: moving the caret makes the box lay
  // out and scroll, which would cost more than the appending itself.
  if (caretMovePending_) return;
  caretMovePending_ = true;
  QTimer::singleShot(0, this, [this] {
    caretMovePending_ = false;
    moveCursor(QTextCursor::End);
  });
}
