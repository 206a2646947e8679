// The trace receiver's window: connection light, reject indicator, one row
// a feature with its activity meter, and the status line, drawn on the
// installation's background and logo images.
#pragma once

#include "klvpreception.h"

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

// Banner, feature names, message boxes and images shared by the program's parts.
struct KlvpTexts {
  QString product;      // "Kolvane", translated
  QString tool;         // "Trace Receiver", translated
  QStringList features;  // kinds 0 to 4
  QString banner;       // "Halcyra Kolvane - Trace Receiver"
  QString programPath;  // argument 0, for the image directory
  static KlvpTexts make(const QString& programPath);
};

// A modal critical box with one Abort button, then the end of the process
// with status 1; off screen a line on standard error instead.
[[noreturn]] void klvp_fatal_box(const KlvpTexts& texts, const QString& text);
// A modal information box with one OK button; off screen a line on standard error.
void klvp_info_box(const KlvpTexts& texts, const QString& text);

// A meter of 32 steps painted as segments.
class Progress : public QProgressBar {
  Q_OBJECT
public:
  explicit Progress(QWidget* parent);
  void setBackground(const QPixmap& background) { m_background = background; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap m_background;
};

// The information view: shows the reception and drives its meters.
class KlvpInfo : public QWidget {
  Q_OBJECT
public:
  KlvpInfo(const KlvpTexts& texts, QWidget* parent = nullptr);
  // Starts the reception with the decoded settings; fatal boxes on failure.
  void init(const KlvpSettings& settings);
  KlvpReception* reception() const { return m_reception; }
  KlvpDaemon* daemon() const { return m_daemon; }
  QString statusText() const;
  bool rejectShown() const { return m_rejectShown; }
  int meterValue(int kind) const;

public slots:
  void newConnect();
  void endConnect(bool anyLeft);
  void tickReceived();
  void kindActive(int kind);
  void showReject();
  void writeFailed(const QString& path, const QString& reason);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QPixmap loadImage(const QString& name);
  QPixmap backgroundUnder(const QRect& rect) const;
  void place(QWidget* w, const QRect& rect);
  // Black text for a row in use, grey for an idle one; only changes are applied.
  void setRowActive(int kind, bool active);

  KlvpTexts m_texts;
  KlvpReception* m_reception = nullptr;
  KlvpDaemon* m_daemon = nullptr;
  QPixmap m_background;
  QPixmap m_logo;
  QString m_readyText;
  QLabel* m_light = nullptr;
  QLabel* m_reject = nullptr;
  QLabel* m_status = nullptr;
  std::array<QLabel*, 5> m_labels{};
  std::array<Progress*, 5> m_meters{};
  std::array<bool, 5> m_rowActive{};
  QTimer m_tick;
  bool m_rejectShown = false;
  bool m_everActive = false;
};

// The main window: its central widget is the information view.
class KlvpdMainWin : public QMainWindow {
  Q_OBJECT
public:
  explicit KlvpdMainWin(const KlvpTexts& texts);
  KlvpInfo* info() const { return m_info; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  KlvpInfo* m_info;
};
