// The splash window shown while the studio starts, and the About dialog.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QStringList>

class QGroupBox;
class QPushButton;
class QTableWidget;

class QDStSplashWindow : public QFrame {
  Q_OBJECT
public:
  explicit QDStSplashWindow(QWidget* parent = nullptr, const char* name = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap m_picture;
};

class QDStAboutDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStAboutDialog(QWidget* parent = nullptr, const char* name = nullptr);
  // The text "Save in File" writes, one entry a line.
  QStringList aboutText() const { return m_text; }
  QTableWidget* pluginTable() const { return m_table; }
  bool detailsShown() const { return m_details; }
  // Writes the about text to a file ("txt" appended when missing); false when it cannot be written.
  bool writeTo(const QString& file) const;

public slots:
  void more();
  void saveInFile();

private:
  QStringList m_text;
  bool m_details = false;
  QSize m_size{-1, -1};
  QGroupBox* m_box;
  QPushButton* m_more;
  QTableWidget* m_table;
};
