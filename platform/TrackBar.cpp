#include "TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool IsScrollKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  connect(this, &QAbstractSlider::actionTriggered, this, &TTrackBar::Change);
}

void TTrackBar::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  if (IsScrollKey(event->key()) && !event->isAutoRepeat()) {
    emit Change();
  }
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event) {
  // A handle drag ends with the slider down; a press on the groove pages and
  // leaves it up, yet its release ends a scroll too. Only the left button
  // does either, so other buttons' releases notify nothing.
  const bool wasPressed = isSliderDown() || event->button() == Qt::LeftButton;
  QSlider::mouseReleaseEvent(event);
  if (wasPressed) {
    emit Change();
  }
}
