#include "PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor TPaintBox::Background() const {
  return parentWidget() != nullptr
             ? parentWidget()->palette().color(QPalette::Window)
             : palette().color(QPalette::Window);
}

void TPaintBox::EnsureSurface() {
  const qreal ratio = devicePixelRatio();
  const QSize device(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  if (surface_.size() == device && surface_.devicePixelRatio() == ratio) {
    return;
  }
  QImage resized(device, QImage::Format_RGB32);
  resized.fill(Background());
  if (!surface_.isNull()) {
    surface_.setDevicePixelRatio(1);
    QPainter(&resized).drawImage(0, 0, surface_);
  }
  resized.setDevicePixelRatio(ratio);
  surface_ = resized;
  shownWidth_ = surface_.width();
  shownHeight_ = surface_.height();
}

QRect TPaintBox::Logical(const QRect& device) const {
  const qreal ratio = surface_.devicePixelRatio();
  const QRectF scaled(device.x() / ratio, device.y() / ratio,
                      device.width() / ratio, device.height() / ratio);
  return scaled.toAlignedRect();
}

void TPaintBox::Draw(int left, int top, int right, int bottom) {
  // Asking for the device pixel ratio costs more than drawing a cell: the
  // surface follows it on resize and paint, not on every rectangle.
  if (surface_.isNull()) {
    EnsureSurface();
  }
  const QRect changed = canvas_.Rectangle(left, top, right, bottom);
  if (changed.isEmpty() || pending_.contains(changed)) {
    return;
  }
  pending_ |= changed;
  update(Logical(pending_));
}

void TPaintBox::Clear() {
  EnsureSurface();
  surface_.fill(Background());
  pending_ = surface_.rect();
  update();
}

void TPaintBox::paintEvent(QPaintEvent* event) {
  EnsureSurface();  // the screen, and so the ratio, may have changed
  // The asked-for part at the surface's own resolution: every device pixel
  // is copied one to one.
  const QRectF target(event->rect());
  const qreal ratio = surface_.devicePixelRatio();
  const QRectF source(target.topLeft() * ratio, target.size() * ratio);
  QPainter painter(this);
  painter.drawImage(target, surface_, source);
  pending_ = QRect();
}

void TPaintBox::resizeEvent(QResizeEvent* /*event*/) { EnsureSurface(); }

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  // Positions arrive as device pixels divided by the ratio; the small margin
  // undoes the rounding of that division before the floor.
  const QPointF device = event->position() * devicePixelRatio();
  constexpr qreal Rounding = 1e-6;
  emit MouseDown(event->button(), event->modifiers(),
                 static_cast<int>(std::floor(device.x() + Rounding)),
                 static_cast<int>(std::floor(device.y() + Rounding)));
}
