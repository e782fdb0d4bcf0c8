#pragma once
// The multi-line text box of the report. Lines.Add appends one line below
// everything the box holds, text typed by the user included: after text
// that is empty or ends in a line break it adds the line and a break, after
// any other text a break and the line. Each addition costs the same however
// long the text already is.

#include <QPlainTextEdit>

#include "analysis/line_sink.h"

class TMemo : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent);

  class TMemoLines : public pairstat::LineSink {
   public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    void Add(std::string_view line) override;

   private:
    TMemo& memo_;
  };

  TMemoLines Lines{*this};

 protected:
  // Pastes plain text only. Qt's own insertion crashes on what the X11
  // clipboard hands over while it holds nothing.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // The caret goes below the report, so that its end shows.
  void MoveCaretToEndSoon();
  bool caretMovePending_ = false;
};
