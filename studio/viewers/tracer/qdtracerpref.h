// The viewer's preferences, one object per process: colours, print options,
// page breaks, tooltips, user zooms, step-by-step kinds, search wildcards,
// printer settings, time formats and the drawing styles of the loaded
// configurations. Saved as the group "tracer" of the studio's settings.
#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

#include "toolkit/qdres.h"

class QDTracerPrefGeneral;
class QPrinter;
class TCFList;

class QDTracerPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  // The kinds of object a step stops at, in the order of the "step_by_step" keys.
  enum StepKind { StepMessage, StepReturn, StepInstance, StepDelete, StepNote, StepAction, StepSynchro, StepKindCount };
  static const char* const stepKeys[StepKindCount];

  static QDTracerPref* instance();

  // Every setting back to its default.
  void defaults();
  // Takes what a "tracer" group (or a chain holding one) says; unknown or mistyped entries are ignored.
  void read(const QDRes* settings);
  // The "tracer" group (owned by the caller; an empty name means "tracer").
  QDRes* toResources(const QByteArray& name) override;
  // The configurations whose styles are saved with the settings (not owned).
  void addConfigurations(TCFList* list);
  const std::vector<TCFList*>& configurations() const { return m_configurations; }

  float userZoom[3];
  QColor paneBackground, paneForeground, coverage, memoryUsage, background, selection;
  bool printHeader, printFooter;
  int headerHeight, footerHeight, headerGap, footerGap;
  bool tooltip;
  bool step[StepKindCount];
  int fromPage, toPage, minPage, maxPage, pageSize;
  bool fullPage, outputToFile;
  QString outputFileName;
  int pageOrder, colorMode, copies, orientation;
  bool pageBreaks;
  QColor pageBreakColor;
  int pageBreakPenWidth;
  bool useWildcard;
  QStringList timeFormats;
  int selectedTimeFormat;
  QString timeFormat;

  // The saved printer settings given to a printer / read back from one (the printable page follows).
  void applyPrinterSettings(QPrinter& printer) const;
  void takePrinterSettings(const QPrinter& printer);
  // The printable part of a page in points, under the header and above the footer, for the saved
  // printer settings (computed when first asked after a change).
  int pageWidth() const;
  int pageHeight() const;
  // The factor of the printing zoom (type 10), set by printing and by the overview pane.
  float printingZoom = 1.0f;

  // The root of the viewer's preference pages, handed to the studio.
  QDTracerPrefGeneral* generalPage();

  // Sets a user zoom (types 7..9), clamped to [0.01, 5]; a change is announced.
  void setUserZoom(int type, float factor);

  // Tells the windows to take the settings again.
  void notifyUpdated() { emit updated(); }

public slots:
  // The studio's preferences dialog closed with OK (the windows take the settings) or Cancel.
  void prefDialogAccepted() { emit updated(); }
  void prefDialogRejected() {}

signals:
  void updated();
  void zoomValueChanged(int type, float factor);

private:
  QDTracerPref();
  ~QDTracerPref() override;
  std::vector<TCFList*> m_configurations;
  std::unique_ptr<QDTracerPrefGeneral> m_general;
  void computePageSize() const;
  mutable bool m_pageSizeKnown = false;
  mutable int m_pageWidth = 0, m_pageHeight = 0;
};
