/*
 * Builds the main window and ties its controls to the land and the run loop. Set-ups and
 * generations report changes through the Show methods, which only note them; ShowDeferred later
 * puts everything noted on the controls. The Run and Step handlers return only when their loop
 * ends, and other handlers run inside that loop's pump, so clicks nest. AfterLoop and closeEvent
 * therefore look at Flags.Depth and leave the last updates and a held close to the outermost
 * click.
 */
#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <array>
#include <utility>

#include "Application.h"
#include "Clock.h"
#include "Colours.h"
#include "FrameFit.h"
#include "Setups.h"

namespace {

constexpr QRect OuterGeometry(239, 200, 706, 521);
constexpr int FontPixels = 11;
constexpr int PeoplePerPixel = 40;

// A component placed in the client area under its name, with an accessible
// name where its text does not say what it is.
template <typename Widget>
Widget* Placed(Widget* widget, const char* name, QRect geometry,
               const char* accessibleName = "") {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  if (accessibleName[0] != '\0') {
    widget->setAccessibleName(QString::fromLatin1(accessibleName));
  }
  return widget;
}

QRgb ShownColour(CellState state) { return Opaque(CellColour(state)); }

QRgb ClickColour(CellState state) {
  return state == CellState::Empty ? GreenColour : ShownColour(state);
}

}  // namespace

// Members are initialised in the order the class declares them, so pacer_ must be declared before
// pump_, whose initialiser dereferences it.
TForm1::TForm1(Land& land, RandomSource& random, RunFlags& flags,
               QWidget* parent)
    : QWidget(parent),
      land_(land),
      random_(random),
      pacer_(new TFramePacer(this)),
      pump_(*pacer_),
      run_{land, random, *this, flags, pump_} {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tolvane"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(FontPixels);
  setFont(font);
  // Taken from the application, not the form, whose palette turns navy below and passes to its
  // child widgets.
  controls_.setColor(QPalette::Window,
                     QApplication::palette().color(QPalette::Window));
  CreateComponents();
  QPalette background;
  background.setColor(QPalette::Window, QColor::fromRgb(NavyColour));
  setPalette(background);
  setAutoFillBackground(true);
  new TFrameFit(this, OuterGeometry);
  ButtonClear->setFocus();
}

// DeferShow may have left this form with TApplication, which must not call it once it is gone.
TForm1::~TForm1() { TApplication::Withdraw(*this); }

QPushButton* TForm1::Button(const char* name, QRect geometry, const char* text,
                            void (TForm1::*click)()) {
  auto* button = Control(
      Placed(new QPushButton(QString::fromLatin1(text), this), name, geometry));
  connect(button, &QPushButton::clicked, this, click);
  return button;
}

QLineEdit* TForm1::Edit(const char* name, QRect geometry, const char* text,
                        const char* accessibleName) {
  return Control(Placed(new QLineEdit(QString::fromLatin1(text), this), name,
                        geometry, accessibleName));
}

// Every component: created, placed, named and connected in one line each.
// Creation order is stacking order, so the indicator lies beneath the
// controls it overlaps.
void TForm1::CreateComponents() {
  ShapeEllipse = Placed(new TShape(this), "ShapeEllipse", {560, 8, 65, 65},
                        "Population indicator");
  PaintBox1 = Placed(new TPaintBox(this), "PaintBox1",
                     {24, 24, ShownWidth, ShownHeight}, "Land");
  connect(PaintBox1, &TPaintBox::MouseDown, this, &TForm1::PaintBox1MouseDown);
  ButtonEmptyLand = Button("ButtonEmptyLand", {536, 88, 129, 25}, "Empty Land",
                           &TForm1::ButtonEmptyLandClick);
  ButtonAllGroupA = Button("ButtonAllGroupA", {536, 128, 129, 33},
                           "All Group A", &TForm1::ButtonAllGroupAClick);
  ButtonAllGroupB = Button("ButtonAllGroupB", {536, 168, 129, 33},
                           "All Group B", &TForm1::ButtonAllGroupBClick);
  ButtonRandomPeople =
      Button("ButtonRandomPeople", {536, 216, 121, 33}, "Random People",
             &TForm1::ButtonRandomPeopleClick);
  EditIterations = Edit("EditIterations", {544, 264, 121, 21}, "EditIterations",
                        "Generation");
  TrackBarRandomness = Control(Placed(new TTrackBar(this), "TrackBarRandomness",
                                      {528, 304, 145, 37}, "Randomness"));
  connect(TrackBarRandomness, &TTrackBar::Change, this,
          &TForm1::TrackBarRandomnessChange);
  EditRandomness =
      Edit("EditRandomness", {624, 352, 41, 21}, "", "Randomness value");
  ButtonRun =
      Button("ButtonRun", {536, 384, 65, 33}, "Run", &TForm1::ButtonRunClick);
  ButtonStep = Button("ButtonStep", {616, 384, 65, 33}, "Step",
                      &TForm1::ButtonStepClick);
  ButtonStop = Button("ButtonStop", {536, 432, 65, 33}, "Stop",
                      &TForm1::ButtonStopClick);
  ButtonClear = Button("ButtonClear", {616, 432, 65, 33}, "Clear",
                       &TForm1::ButtonClearClick);

  const std::array<QWidget*, 11> focusOrder = {
      ButtonClear,        ButtonEmptyLand, ButtonAllGroupA, ButtonAllGroupB,
      ButtonRandomPeople, ButtonRun,       ButtonStep,      ButtonStop,
      TrackBarRandomness, EditIterations,  EditRandomness};
  for (std::size_t i = 1; i < focusOrder.size(); ++i) {
    setTabOrder(focusOrder[i - 1], focusOrder[i]);
  }

  ShapeEllipse->SetWidth(65);
  ShapeEllipse->SetHeight(65);
  TrackBarRandomness->setRange(0, BirthChances);
  TrackBarRandomness->setValue(0);
  TrackBarRandomness->setTickPosition(QSlider::TicksBelow);
  TrackBarRandomness->setTickInterval(1);
  TrackBarRandomness->setSingleStep(1);
  TrackBarRandomness->setPageStep(2);
  TrackBarRandomness->setAutoFillBackground(true);
}

void TForm1::ShowCell(int x, int y, CellState state) {
  DrawCell(x, y, ShownColour(state));
}

// Reports that come before the next ShowDeferred overwrite one another, so only the newest numbers
// reach the indicator.
void TForm1::ShowPopulations(std::int32_t populationA,
                             std::int32_t populationB) {
  populationA_ = populationA;
  populationB_ = populationB;
  populationsDue_ = true;
  DeferShow();
}

void TForm1::ShowIterations(std::int32_t iterations) {
  iterations_ = iterations;
  iterationsDue_ = true;
  DeferShow();
}

// The update only queues a paint event, and it goes to the generation box even when just cells or
// populations have changed.
void TForm1::DeferShow() {
  if (TApplication::Defer(*this)) {
    EditIterations->update();
  }
}

void TForm1::ShowDeferred() {
  cells_.Paint(*PaintBox1);
  // The flag is cleared before the text is set, so a count reported meanwhile stays due for the
  // next time.
  if (std::exchange(iterationsDue_, false)) {
    EditIterations->setText(QString::number(iterations_));
  }
  if (std::exchange(populationsDue_, false)) {
    UpdatePopulationShape(populationA_, populationB_);
  }
}

// Record is true only for the first cell of a batch, so a generation that changes 500 shown cells
// calls DeferShow once for them, not 500 times.
void TForm1::DrawCell(int x, int y, QRgb colour) {
  if (cells_.Record(*PaintBox1, x, y, colour)) {
    DeferShow();
  }
}

// Group A sets the height and group B the width, with remainders dropped: 1200 of A and 790 of B
// give a red shape 30 high and 19 wide. A tie is yellow.
void TForm1::UpdatePopulationShape(std::int32_t populationA,
                                   std::int32_t populationB) {
  ShapeEllipse->SetBrushColor(
      QColor::fromRgb(populationA > populationB ? RedColour : YellowColour));
  ShapeEllipse->SetHeight(populationA / PeoplePerPixel);
  ShapeEllipse->SetWidth(populationB / PeoplePerPixel);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton /*button*/,
                                Qt::KeyboardModifiers /*modifiers*/, int X,
                                int Y) {
  const int x = X / CellPixels;
  if (x >= land_.Width() || x < 0) {
    return;
  }
  const int y = Y / CellPixels;
  if (y >= land_.Height() || y < 0) {
    return;
  }
  // CycleCell is given no view, so the cell is drawn here, and the indicator waits for the next
  // ShowPopulations.
  DrawCell(x, y, ClickColour(CycleCell(land_, x, y)));
}

void TForm1::ButtonEmptyLandClick() { EmptyLand(land_, *this); }

void TForm1::ButtonAllGroupAClick() { AllGroupA(land_, *this); }

void TForm1::ButtonAllGroupBClick() { AllGroupB(land_, *this); }

void TForm1::ButtonRandomPeopleClick() {
  RandomPeople(land_, random_, *this, CalendarSeconds());
}

void TForm1::TrackBarRandomnessChange() {
  const int position = TrackBarRandomness->Position();
  SetBirthThreshold(land_, BirthThresholdAt(position));
  EditRandomness->setText(QString::number(position));
}

void TForm1::ButtonClearClick() {
  // Cells still recorded would otherwise be filled onto the emptied area by the next ShowDeferred.
  // The land itself is left as it is.
  cells_.Forget();
  PaintBox1->Clear();
  repaint();
}

void TForm1::ButtonRunClick() {
  PressRun(run_);
  AfterLoop();
}

void TForm1::ButtonStepClick() {
  PressStep(run_);
  AfterLoop();
}

void TForm1::ButtonStopClick() { PressStop(run_.Flags); }

// Does nothing for a click nested in another loop. A loop counts its last generation after its
// last pump, so the final count is still due here and has to be shown now. The held close then
// gets through closeEvent, as Depth is 0.
void TForm1::AfterLoop() {
  if (run_.Flags.Depth != 0) {
    return;
  }
  TApplication::ShowDeferredNow();
  pacer_->Flush();
  if (closeHeld_) {
    closeHeld_ = false;
    close();
  }
}

// The active loops still use this form further down the stack, so the close is only noted. It does
// not stop the run: the window closes once the last loop has ended.
void TForm1::closeEvent(QCloseEvent* event) {
  if (run_.Flags.Depth != 0) {
    closeHeld_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::Pump::PumpEvents(PumpPass pass) {
  if (pass == PumpPass::Full) {
    TApplication::ProcessMessages();
  } else {
    TApplication::ProcessNewMessages();
  }
}

// A step counts its generation after its pump, so without showing it first the window would block
// with the old number in the box.
void TForm1::Pump::WaitForEvents() {
  TApplication::ShowDeferredNow();
  pacer_.Flush();
  TApplication::HandleMessage();
}
