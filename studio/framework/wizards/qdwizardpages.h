// The pages the wizards are built from: the page frame with its description
// and logo, and the ready-made pages (analysis mode, node-creation and test
// modes, node name, summary, generation result, Java settings).
#pragma once

#include <QLabel>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;
class QLineEdit;
class QDMultiPathItem;
class QDPathItem;

// A page: a header row with the description and the logo, a line, then the
// page's own widgets in `pageLayout`.
class QDWizardPage : public QWidget {
  Q_OBJECT
public:
  explicit QDWizardPage(const QString& description, QWidget* parent = nullptr, const char* name = nullptr);
  // Replaces the description; nothing on a page built without one.
  void setDesc(const QString& description);
  QVBoxLayout* pageLayout() const { return m_layout; }
  QLabel* descriptionLabel() const { return m_desc; }
  // A "Configuration Settings..." button with its icon.
  static QPushButton* makeSettingsButton(QWidget* parent);

protected:
  QVBoxLayout* m_layout;
  QLabel* m_desc = nullptr;
};

// A rich-text label that selects its radio button when clicked.
class QDClickableLabel : public QLabel {
  Q_OBJECT
public:
  QDClickableLabel(const QString& text, QRadioButton* button, QWidget* parent = nullptr, const char* name = nullptr,
                   Qt::WindowFlags flags = {});
  QRadioButton* radioButton() const { return m_button; }
  // The option caption in bold, in the wizards' colour, then the explanation.
  static QString optionText(const QString& caption, const QString& explanation);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QRadioButton* m_button;
};

class QDInfoPrefPage : public QDWizardPage {
  Q_OBJECT
public:
  enum AnalysisMode { NoUnitsSelection = 0, UnitsSelectionWithoutMetrics = 1, CompleteAnalysis = 2 };
  QDInfoPrefPage(const QString& explanation1, const QString& explanation2, const QString& explanation3,
                 const QString& description, QWidget* parent = nullptr, const char* name = nullptr);
  int analysisMode() const;
  void setChecked(int id);
  QRadioButton* button(int id) const;
  QDClickableLabel* label(int id) const;

private:
  QButtonGroup* m_group;
};

class QDModeChoicePage : public QDWizardPage {
  Q_OBJECT
public:
  QDModeChoicePage(const QString& typicalExplanation, const QString& expertExplanation, const QString& description,
                   QWidget* parent = nullptr, const char* name = nullptr, bool withSingleMultiple = false,
                   const QString& singleExplanation = QString(), const QString& multipleExplanation = QString());
  // Without the single/multiple choice the page answers single mode.
  bool isSingleMode() const;
  bool isTypicalMode() const;
  QRadioButton* singleButton() const { return m_single; }
  QRadioButton* multipleButton() const { return m_multiple; }
  QRadioButton* typicalButton() const { return m_typical; }
  QRadioButton* expertButton() const { return m_expert; }

private:
  QRadioButton* m_single = nullptr;
  QRadioButton* m_multiple = nullptr;
  QDClickableLabel* m_singleLabel = nullptr;
  QDClickableLabel* m_multipleLabel = nullptr;
  QRadioButton* m_typical;
  QRadioButton* m_expert;
};

class QDTestNamePage : public QDWizardPage {
  Q_OBJECT
public:
  QDTestNamePage(const QString& initialName, const QString& description, bool withAdvanced, bool withSettings,
                 QWidget* parent = nullptr, const char* name = nullptr);
  QString name() const;
  QLineEdit* lineEdit() const { return m_name; }
  QPushButton* advancedButton() const { return m_advanced; }
  QPushButton* settingsButton() const { return m_settings; }

private:
  QLineEdit* m_name;
  QPushButton* m_advanced = nullptr;
  QPushButton* m_settings = nullptr;
};

class QDSummaryPage : public QDWizardPage {
  Q_OBJECT
public:
  QDSummaryPage(const QString& description, bool withSettings, QWidget* parent = nullptr, const char* name = nullptr);
  void clear();
  void setText(const QString& html);
  QString text() const;
  QTextEdit* summary() const { return m_summary; }
  QPushButton* settingsButton() const { return m_settings; }

private:
  QTextEdit* m_summary;
  QPushButton* m_settings = nullptr;
};

class QDGenerationResultPage : public QDWizardPage {
  Q_OBJECT
public:
  explicit QDGenerationResultPage(const QString& description, QWidget* parent = nullptr, const char* name = nullptr);
  void setResultLabel(const QString& text);
  void setResultPixmap(const QPixmap& pixmap);
  // Empties the output.
  void clear();
  QString resultLabel() const;
  QTextEdit* output() const { return m_output; }
  QPushButton* settingsButton() const { return m_settings; }

private:
  QLabel* m_resultText;
  QLabel* m_resultPixmap;
  QTextEdit* m_output;
  QPushButton* m_settings;
};

class QDSettingsJavaPage : public QDWizardPage {
  Q_OBJECT
public:
  explicit QDSettingsJavaPage(const QString& description, QWidget* parent = nullptr, const char* name = nullptr);
  // Empties the main classes and the three path editors.
  void clear();
  void setJarCreation(bool on);
  bool jarCreation() const;
  bool isModified() const { return m_modified; }
  void setModified(bool on) { m_modified = on; }
  QComboBox* mainClassCombo() const { return m_mainClass; }
  QDMultiPathItem* classPathEditor() const { return m_classPath; }
  QDMultiPathItem* jarDirectoriesEditor() const { return m_jarDirs; }
  QDPathItem* manifestEditor() const { return m_manifest; }
  QCheckBox* jarCheckBox() const { return m_jar; }

public slots:
  void settingsModified();

private:
  bool m_modified = false;
  QComboBox* m_mainClass;
  QDMultiPathItem* m_classPath;
  QDMultiPathItem* m_jarDirs;
  QDPathItem* m_manifest;
  QCheckBox* m_jar;
};
