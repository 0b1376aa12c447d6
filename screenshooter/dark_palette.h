#pragma once
// A dark theme as KDE's Breeze Dark or a GTK dark theme hands it to Qt:
// light text on dark windows, boxes and buttons. The contrast test and the
// screenshot tool show the windows in it.

#include <QColor>
#include <QPalette>

namespace milvane::tools {

inline QPalette darkPalette() {
  QPalette p;
  const QColor window(0x2A, 0x2E, 0x32), base(0x1B, 0x1E, 0x20), text(0xFC, 0xFC, 0xFC);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3B));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, QColor(0x40, 0x46, 0x4C));
  p.setColor(QPalette::Midlight, QColor(0x36, 0x3B, 0x40));
  p.setColor(QPalette::Mid, QColor(0x1F, 0x22, 0x25));
  p.setColor(QPalette::Dark, QColor(0x18, 0x1B, 0x1D));
  p.setColor(QPalette::Shadow, QColor(0x10, 0x12, 0x13));
  p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
  p.setColor(QPalette::HighlightedText, text);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(0xA1, 0xA9, 0xB1));
  return p;
}

}  // namespace milvane::tools
