// The zoom dialog: the seven preset zooms and the three user zooms, whose
// factors (in percent) are edited here and saved in the preferences.
#pragma once

#include <QDialog>

class QButtonGroup;
class QSpinBox;

class QDZoomDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDZoomDialog(QWidget* parent = nullptr);
  // Checks the button of a zoom type (0..6 preset, 7..9 user; another type checks none).
  void setZoomType(int type);
  int zoomType() const { return m_type; }
  QButtonGroup* presets() const { return m_presets; }
  QButtonGroup* users() const { return m_users; }
  QSpinBox* userSpin(int i) const { return m_spins[i]; }

public slots:
  void presetClicked(int id);
  void userClicked(int id);
  void helpClicked();
  void done(int result) override;

private:
  int m_type = 0;
  QButtonGroup* m_presets;
  QButtonGroup* m_users;
  QSpinBox* m_spins[3];
};
