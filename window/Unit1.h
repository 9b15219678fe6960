#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "Application.h"
#include "CellPainter.h"
#include "FramePacer.h"
#include "Land.h"
#include "LandView.h"
#include "PaintBox.h"
#include "RandomSource.h"
#include "RunControl.h"
#include "Shape.h"
#include "TrackBar.h"

// The program's one window. It shows the land, the generation count and the
// population indicator, and is the LandView that the simulation reports to:
// what it is told is recorded, and put into the drawing area, the generation
// box and the indicator before anything can look at them (see
// TDeferredShow), so that a run neither fills cells nor lays out text for
// every generation; repaints reach the screen at most once per display frame.
// Handlers run on the window's thread, possibly nested inside a run's event
// pumping; each calls the simulation's operations on the land, random source
// and run flags it was given, which must outlive the window. A close request
// while a run is active is held until the last loop has returned.
class TForm1 : public QWidget, public LandView, private TDeferredShow {
  Q_OBJECT

 public:
  TForm1(Land& land, RandomSource& random, RunFlags& flags,
         QWidget* parent = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  TPaintBox* PaintBox1 = nullptr;
  TShape* ShapeEllipse = nullptr;
  QPushButton* ButtonEmptyLand = nullptr;
  QPushButton* ButtonAllGroupA = nullptr;
  QPushButton* ButtonAllGroupB = nullptr;
  QPushButton* ButtonRandomPeople = nullptr;
  QLineEdit* EditIterations = nullptr;
  TTrackBar* TrackBarRandomness = nullptr;
  QLineEdit* EditRandomness = nullptr;
  QPushButton* ButtonRun = nullptr;
  QPushButton* ButtonStep = nullptr;
  QPushButton* ButtonStop = nullptr;
  QPushButton* ButtonClear = nullptr;

  void ShowCell(int x, int y, CellState state) override;
  void ShowPopulations(std::int32_t populationA,
                       std::int32_t populationB) override;
  void ShowIterations(std::int32_t iterations) override;

  // A solid CellPixels square for cell (x, y), clipped to the drawing area,
  // in place before anything can look.
  void DrawCell(int x, int y, QRgb colour);
  void UpdatePopulationShape(std::int32_t populationA,
                             std::int32_t populationB);

  // A press at (X, Y) in the drawing area's pixels, with any button: cycles
  // the cell under it, if on the land, and paints it in the click colours.
  void PaintBox1MouseDown(Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers, int X, int Y);
  void ButtonEmptyLandClick();
  void ButtonAllGroupAClick();
  void ButtonAllGroupBClick();
  void ButtonRandomPeopleClick();
  void TrackBarRandomnessChange();
  void ButtonClearClick();
  void ButtonRunClick();
  void ButtonStepClick();
  void ButtonStopClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateComponents();
  // A push button placed under `name`, its click connected to `click`.
  QPushButton* Button(const char* name, QRect geometry, const char* text,
                      void (TForm1::*click)());
  QLineEdit* Edit(const char* name, QRect geometry, const char* text,
                  const char* accessibleName);
  // A control keeps the platform's colours on the navy window.
  template <typename Widget>
  Widget* Control(Widget* widget) {
    widget->setPalette(controls_);
    return widget;
  }
  void AfterLoop();
  void ShowDeferred() override;
  // Asks for the recorded values to be shown, and for a repaint of the box,
  // so that the event that shows them is coming.
  void DeferShow();

  // Lets the window's events in for the run loop; a wait first sends any
  // repaint the pacer holds back. A full pass is TApplication's
  // ProcessMessages, the others its cheaper ProcessNewMessages.
  class Pump final : public EventPump {
   public:
    explicit Pump(TFramePacer& pacer) : pacer_(pacer) {}
    void PumpEvents(PumpPass pass) override;
    void WaitForEvents() override;

   private:
    TFramePacer& pacer_;
  };

  Land& land_;
  RandomSource& random_;
  QPalette controls_;
  TFramePacer* pacer_ = nullptr;
  Pump pump_;
  RunContext run_;
  bool closeHeld_ = false;
  CellPainter cells_;
  // Recorded and not yet shown.
  bool iterationsDue_ = false;
  bool populationsDue_ = false;
  std::int32_t iterations_ = 0;
  std::int32_t populationA_ = 0;
  std::int32_t populationB_ = 0;
};
