/*
 * Shows a modal message box over the active window and, once it is dismissed, gives that window
 * the keyboard focus back if it still exists and is shown.
 */
#include "formkit/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace milvane::formkit {

void showMessageBox(const QString& title, const QString& text, MessageStyle style,
                    const std::function<void(QMessageBox&)>& answer) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  if (style == MessageStyle::Exclamation) icon = QMessageBox::Warning;
  if (style == MessageStyle::Critical) icon = QMessageBox::Critical;
  // A QPointer, because the window may be destroyed while the box runs its own event loop; it then
  // reads as null and the focus step is skipped.
  const QPointer<QWidget> active = QApplication::activeWindow();
  QMessageBox box(icon, title, text, QMessageBox::Ok, active);
  box.setObjectName(QStringLiteral("messageBox"));
  box.setWindowModality(Qt::ApplicationModal);
  box.setAccessibleName(title);
  box.setAccessibleDescription(text);
  if (answer) {
    // With zero delay the call runs inside exec's event loop, once the box is open; with the box
    // as its context, the call goes with the box.
    QTimer::singleShot(0, &box, [&answer, &box] {
      answer(box);
      box.accept();
    });
  }
  box.exec();
  if (active && active->isVisible()) active->activateWindow();
}

}  // namespace milvane::formkit
