#pragma once
// The application a chart is drawn in. Text needs Qt's font database, and so
// a QGuiApplication (plot/chart.h); milvane3-calc makes one only for the span
// of a chart's drawing (about 0.1 s), so that a run without a chart does not
// pay for it, and nothing of Qt's GUI outlives the drawing. Charts are drawn
// into files, never onto a screen: on Qt's offscreen platform whatever
// display the session has, or none.

#include <memory>

class QGuiApplication;

namespace milvane::cli {

class OffscreenApplication {
 public:
  OffscreenApplication();
  ~OffscreenApplication();
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

 private:
  std::unique_ptr<QGuiApplication> application_;
};

}  // namespace milvane::cli
