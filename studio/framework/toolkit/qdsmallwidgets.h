// Small widgets and helpers the studio and its viewers share: the
// recent-files menu, the font menu entry, the stack bar, the XML document
// widget and its tree nodes, the string selection dialog, and help.
#pragma once

#include <QColor>
#include <QDialog>
#include <QDomDocument>
#include <QFont>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QWidgetAction>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The menu of recently used files, in categories (projects, files ...),
// numbered across the categories and separated by lines.
class QDRecentFile : public QMenu {
  Q_OBJECT
public:
  explicit QDRecentFile(QWidget* parent = nullptr, const char* name = nullptr);
  // Discards all categories and makes `count` empty ones (maximum 10 files each).
  void setCategory(int count);
  int category() const { return int(m_categories.size()); }
  QStringList filesCategory(int index) const;
  void setFilesCategory(int index, const QStringList& files);
  // Empties a category; call update() to show it.
  void clearCategory(int index);
  // Puts a path at the front unless it is listed already.
  void addFileCategory(int index, const QString& path);
  void setMaxCategoryFile(int index, int maximum);
  // Rebuilds the menu.
  void update();

signals:
  void selected(const QString& path);

private slots:
  void selectItem(int id);

private:
  struct Category {
    QStringList files;
    int maximum = 10;
  };
  QList<Category> m_categories;
};

// A menu entry drawn in a font of its own (a menu of fonts shows each in it).
class QDFontMenuItem : public QWidgetAction {
public:
  QDFontMenuItem(const QString& text, const QFont& font, QObject* parent = nullptr);
  QFont font() const { return m_font; }
  // The size of the text in the entry's font.
  QSize sizeHint() const;

protected:
  QWidget* createWidget(QWidget* parent) override;

private:
  QString m_text;
  QFont m_font;
};

// One page of a stack bar: its label, widget, colours and fonts.
class QStackBarBtn {
public:
  QStackBarBtn(const QString& label, QWidget* widget);
  QStackBarBtn(const QString& label, QWidget* widget, const QColor& colour);
  virtual ~QStackBarBtn();
  QString label() const { return m_label; }
  void setLabel(const QString& label) { m_label = label; }
  QWidget* widget() const { return m_widget; }
  // Takes a widget (hidden until its page is current); null keeps the old one.
  void setWidget(QWidget* widget);
  QPixmap* pixmap() const { return m_pixmap.get(); }
  void setPixmap(QPixmap* pixmap) { m_pixmap.reset(pixmap); }
  QFont* font() { return &m_font; }
  QFont* selFont() { return &m_selFont; }
  QFont* hiFont() { return &m_hiFont; }
  QColor color() const { return m_color; }
  QColor selColor() const { return m_selColor; }
  QColor hiColor() const { return m_hiColor; }
  void setColor(const QColor& c) { m_color = c; }
  void setSelColor(const QColor& c) { m_selColor = c; }
  void setHiColor(const QColor& c) { m_hiColor = c; }
  QColor fontColor() const { return m_fontColor; }
  QColor fontSelColor() const { return m_fontSelColor; }
  QColor fontHiColor() const { return m_fontHiColor; }
  void setFontColor(const QColor& c) { m_fontColor = c; }
  void setFontSelColor(const QColor& c) { m_fontSelColor = c; }
  void setFontHiColor(const QColor& c) { m_fontHiColor = c; }

private:
  QColor m_color, m_selColor, m_hiColor;
  QFont m_font, m_selFont, m_hiFont;
  QColor m_fontColor = Qt::black, m_fontSelColor = Qt::black, m_fontHiColor = Qt::black;
  QString m_label;
  QWidget* m_widget = nullptr;
  std::unique_ptr<QPixmap> m_pixmap;
};

// A vertical bar of page buttons: the buttons up to the current page at the
// top, the current page's widget below them, the later buttons at the bottom.
class QStackBar : public QWidget {
  Q_OBJECT
public:
  explicit QStackBar(QWidget* parent = nullptr, const char* name = nullptr);
  ~QStackBar() override;
  // Appends a page (owned) and makes it current without showing its widget.
  void addPage(QStackBarBtn* page);
  void setCurPage(int index);
  int curPage() const { return m_current; }
  int count() const { return int(m_pages.size()); }
  void setButtonHeight(int pixels);
  int buttonHeight() const { return m_buttonHeight; }
  // The index of the button under a point, or -1.
  int whichButton(int x, int y) const;
  void rearrangeButtons(int width, int height);

signals:
  void pageSelected(int index);
  void pageHighlighted(int index);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  QList<QStackBarBtn*> m_pages;
  int m_current = -1;
  int m_highlighted = -1;
  int m_buttonHeight = 18;
};

// The base of tree editors of XML files: loads a file into a document.
class QDXmlEditor : public QWidget {
  Q_OBJECT
public:
  explicit QDXmlEditor(QWidget* parent = nullptr, const char* name = nullptr);
  // The root element of the file; null when it could not be read (a
  // message box says why, unless messages are turned off for batch runs).
  QDomElement getRootElement(const QString& fileName);
  QDomDocument& domDoc() { return m_document; }
  // The message of the last failed read.
  QString lastError() const { return m_error; }
  void setShowMessages(bool on) { m_showMessages = on; }

private:
  void readXmlFile(const QString& fileName);
  QDomDocument m_document;
  QDomElement m_root;
  QString m_error;
  bool m_showMessages = true;
};

// A tree item bound to one element of an XML document.
class QDXmlEditorNode : public QTreeWidgetItem {
public:
  QDXmlEditorNode(QTreeWidget* view, QDomElement& element);
  QDXmlEditorNode(QTreeWidgetItem* parent, QDomElement& element);
  QDXmlEditorNode(QTreeWidget* view, QTreeWidgetItem* after, QDomElement& element);
  QDXmlEditorNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement& element);
  virtual QDomElement& data() { return m_element; }
  // The node's context menu; none here.
  virtual QMenu* setupPopupMenu() { return nullptr; }
  // Builds the child node of an element; nothing here.
  virtual bool builChild(QDXmlEditorNode*, QDomElement&) { return true; }

private:
  QDomElement m_element;
};

// A dialog in which the user picks one string, shown with an icon.
class QDStringSelection : public QDialog {
  Q_OBJECT
public:
  explicit QDStringSelection(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
  QString getSelectedItem() const { return m_selected; }
  QListWidget* view() const { return m_view; }

public slots:
  virtual void setSelectedItem(QListWidgetItem* item);
  virtual void addElement(const QString& name, const QPixmap& pixmap);

private:
  QLabel* m_label;
  QListWidget* m_view;
  QPushButton *m_help, *m_ok, *m_cancel;
  QString m_selected;
};

// The product's help: HTML pages in the help directory, opened in the
// system's browser on the topic of a context key (from the map file
// "kolv-ug.map" of "#define KEY NUMBER" lines).
class QDHelp : public QObject {
  Q_OBJECT
public:
  QDHelp() = default;
  void setBaseDir(const QString& directory) { m_baseDir = directory; }
  // Shows the help file's contents and, for a key, its topic.
  void showHelp(const QString& helpFile, const QString& contextKey = QString());
  void HelpTopics(const QString& helpFile);
  void ContentsTab(const QString& helpFile);
  void IndexTab(const QString& helpFile);
  void FindTab(const QString& helpFile);
  // The topic number of a key: 0 without a map file, -1 when it is not listed.
  int mapContextToPage(const QString& contextKey);
  // The topic number of a key in a map file, or -1.
  static int findHelpfile(const QString& mapFile, const QString& contextKey);
  // Opens a web page in the system's browser.
  static void switchToDravoWeb(const QString& url);
  // What opens pages (the desktop's browser by default); for tests.
  static void setOpener(std::function<bool(const QUrl&)> opener);
  // How often a help file was prepared for showing.
  static int preparations();

public slots:
  void consoleMessage() {}

private:
  // Prepares a help file once; false when it cannot be shown.
  bool prepare(const QString& helpFile);
  void open(const QString& helpFile, const QString& fragment);
  QString m_baseDir;
};
