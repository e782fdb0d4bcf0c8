#include "app/tform1.h"

#include <QEvent>
#include <QFontMetrics>
#include <QVBoxLayout>
#include <clocale>

#include "app/application.h"
#include "analysis/decimal_mark.h"
#include "app/form_layout.h"
#include "app/form_scaling.h"
#include "analysis/load_command.h"
#include "chart/plot_command.h"

namespace {

QFont FormFont(int logicalDpi) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(logicalDpi == kRecordedDpi ? kFormFontPixels
                                               : MultiplyDivide(kFormFontPixels, logicalDpi, kRecordedDpi));
  return font;
}

QPushButton* MakeButton(QWidget* parent, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

TForm1::TForm1() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kFormCaption));
  setFont(FormFont(logicalDpiY()));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);

  clientArea = new QScrollArea(this);
  clientArea->setFrameShape(QFrame::NoFrame);
  clientArea->setFocusPolicy(Qt::NoFocus);
  clientArea->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(clientArea);

  client = new QWidget;
  client->setObjectName(QStringLiteral("client"));
  Button1 = MakeButton(client, kStoredControls[0].caption);
  Memo1 = new TMemo(client);
  Button2 = MakeButton(client, kStoredControls[2].caption);
  Chart1 = new TChart(client);
  Button3 = MakeButton(client, kStoredControls[4].caption);
  PlaceControls();
  clientArea->setWidget(client);

  connect(Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });

  TakeNumberMarksFromLocale();
  move(kFormPosition);
  resize(kFormOuterSize);
}

void TForm1::PlaceControls() {
  QWidget* const controls[] = {Button1, Memo1, Button2, Chart1, Button3};
  const int measured = QFontMetrics(font()).height();
  QRect extent;
  for (std::size_t i = 0; i < kStoredControls.size(); ++i) {
    controls[i]->setObjectName(QString::fromLatin1(kStoredControls[i].name));
    controls[i]->setGeometry(ScaledForTextHeight(kStoredControls[i].geometry, measured));
    extent |= controls[i]->geometry();
  }
  // The scroll range reaches the controls' far edges, as the form's own
  // scroll bars would.
  client->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
  for (std::size_t i = 0; i + 1 < kStoredControls.size(); ++i) setTabOrder(controls[i], controls[i + 1]);
}

void TForm1::TakeNumberMarksFromLocale() {
  state.DecimalMark = pairstat::DecimalMarkFromLocale();
  Chart1->model.Labels = {state.DecimalMark, pairstat::ThousandsSeparatorFromLocale()};
}

void TForm1::Button1Click() { pairstat::RunLoadCommand(state, Memo1->Lines); }

void TForm1::Button2Click() { close(); }

void TForm1::Button3Click() { pairstat::chart::RunPlotCommand(state, Chart1->Series1, Chart1->Series2); }

void TForm1::changeEvent(QEvent* event) {
  // The user's locale settings changed: the next load and report follow
  // the new decimal mark.
  if (event->type() == QEvent::LocaleChange) {
    std::setlocale(LC_ALL, "");
    TakeNumberMarksFromLocale();
    Chart1->update();
  }
  QWidget::changeEvent(event);
}

bool TForm1::event(QEvent* event) {
  // The stored size includes the frame that a window manager adds; it is
  // known only once the window is mapped.
  if (event->type() == QEvent::Show || event->type() == QEvent::Move) KeepStoredOuterSize();
  return QWidget::event(event);
}

void TForm1::KeepStoredOuterSize() {
  const QSize frame = frameGeometry().size() - geometry().size();
  if (frameFitted_ || frame.isEmpty() || isMaximized() || isMinimized()) return;
  frameFitted_ = true;
  resize(kFormOuterSize - frame);
}
