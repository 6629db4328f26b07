#pragma once

#include <QEasingCurve>
#include <QPixmap>

class QWidget;

// The fade of content that is replaced: the old look fades out over the new content while
// the new content fades in, both along one curve. Main thread.
namespace CrossFade {

// What `widget` looks like now, to fade out once it has changed or gone.
QPixmap lookOf(QWidget *widget);

// Lays `oldLook` over `area` at `topLeft` (in `area`'s coordinates) and fades it out; the
// overlay deletes itself at the end and never takes a click.
void fadeOut(QWidget *area, const QPixmap &oldLook, QPoint topLeft, int durationMs, const QEasingCurve &curve);

// Fades `widget` in from transparent; the fade's effect is removed at the end, so the
// widget then draws directly again.
void fadeIn(QWidget *widget, int durationMs, const QEasingCurve &curve);

} // namespace CrossFade
