// The document view: a scrolling widget that lays out and paints report
// documents, follows links, opens popups, selects, copies, searches,
// rotates 3D charts, shows chart values and prints.
#pragma once

#include "ditem.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QTimer;
class DTextviewBuilder;
class DTextviewItem;
class QDIProgressMonitor;

class DRepdocView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit DRepdocView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  ~DRepdocView() override;

  // Adds the chain of documents starting at `document` (not owned); with
  // `makeCurrent` the first of them is shown.
  void setDocument(DDocument* document, bool makeCurrent = true);
  // Forgets every document.
  void clearDocs();
  DDocument* getCurrentDoc() const { return m_current; }
  QList<DDocument*> documents() const { return m_documents; }
  DTextviewItem* getTextItem() const { return m_layout; }

  bool moveTo(const DItem* item);
  // Scrolls to a tag (or section anchor) of a document; deferred to the
  // first paint when the view was never painted.
  bool moveTo(const QString& tag, const QString& anchor, const QString& document);
  // Finds the next match of the expression and selects it.
  bool search(const QRegularExpression& expression);

  void setWordWrap(bool on);
  bool wordWrap() const { return m_wordWrap; }
  void setNoWordWrapSize(int width);
  int getNoWordWrapSize() const { return m_noWordWrapSize; }
  void setMargin(int left, int right, int top, int bottom);
  void setTitleSpacing(float spacing);
  void setListLevelOffset(int offset);
  void setFlatPopup(bool on);
  void setResolveLink(bool on) { m_resolveLinks = on; }
  bool resolveLink() const { return m_resolveLinks; }
  void insertSearchPath(const QString& directory);
  QStringList searchPaths() const { return m_searchPaths; }
  // The first search directory holding the file; the current directory when none.
  QString searchPath(const QString& fileName) const;
  void setDefaultCursor(const QCursor& cursor) { m_defaultCursor = cursor; }
  QCursor getDefaultCursor() const { return m_defaultCursor; }
  void setBackgroundColor(const QColor& color);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  DTextviewItem* mapPosToTextviewItem(const QPoint& contentsPoint, int* dx = nullptr, int* dy = nullptr) const;
  DItem* mapPosToDitem(const QPoint& contentsPoint) const;
  static void decItem(DTextviewItem* cell, int& x, int& y);
  static DItem* searchParent(DItem* item, DItemType type);
  DPopup* searchPopup(DPopupLink* link) const;

  // The selected text, lines joined with "\n"; empty when nothing is selected.
  QString selectedText() const;
  int selectionStart() const { return m_selStart; }
  int selectionEnd() const { return m_selEnd; }
  // Selects the text positions from `start` to `end` (as a drag would).
  void setSelection(int start, int end);

  // Prints the current document on a printer that is set up already, pages
  // `from` to `to` (1-based; 0 for all); the number of pages printed.
  int printTo(QPrinter* printer, int from = 0, int to = 0);
  // The popup window, tooltip window and detached windows open now.
  QWidget* popupWindow() const { return m_popupWindow; }
  QWidget* tooltipWindow() const { return m_tooltipWindow; }
  // Opens the window of a popup link's method at a global position.
  void popupDetail(DPopup* popup, const QPoint& globalPosition);
  QWidget* detachedDetail(DPopup* popup, const QPoint& globalPosition);
  void tooltipDetail(DPopup* popup, const QPoint& viewportPosition);
  // Follows a link as a click does.
  void handle(DItem* link, const QPoint& globalPosition);
  // The chart tooltip in force (text and rectangle in viewport coordinates).
  QString chartTooltipText() const { return m_chartTipText; }
  QRect chartTooltipRect() const { return m_chartTipRect; }
  // Messages go to standard error instead of message boxes (tests, batch runs).
  static void setInteractive(bool on);
  // The progress of layouts (not owned); null for the view's own dialog.
  void setProgressMonitor(QDIProgressMonitor* monitor) { m_givenMonitor = monitor; }
  // Contents position of the top-left corner of the viewport.
  int contentsX() const;
  int contentsY() const;
  void setContentsPos(int x, int y);

signals:
  void nextAvailable(bool available);
  void prevAvailable(bool available);
  void highlighted(const QString& target);
  void activatedLink(DLink* link);
  void closeDetachedPopups();

public slots:
  void rebuildDoc();
  void clearSelection();
  void startTooltip();
  void clearTooltip();
  void next();
  void prev();
  void root();
  void copy();
  void print();
  void closePopups();

protected:
  virtual void drawSelect(QPainter* painter, DTextviewItem* cell, const QRect& rect, const QFont& font);
  virtual void drawGraph(QPainter* painter, DTextviewItem* cell, DGraphic* graphic, const QRect& rect);
  virtual void drawItem(QPainter* painter, DTextviewItem* cell, DItem* item, const QRect& rect, int dx, int dy,
                        const QFont& font, bool withSelection);
  virtual void enter(DItem* link);
  virtual void leave(DItem* link);
  void updateData();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private slots:
  void activatePopup(DLink* link);
  void doAutoScroll();

private:
  struct PendingTarget {
    QString tag, anchor, document;
  };
  struct SearchState {
    DItem* item = nullptr;
    int offset = 0;
    QRegularExpression expression;
  };
  void initView();
  void resizeContents(int w, int h);
  void drawContents(QPainter* painter, const QRect& exposed);
  void paintRepdoc(QPainter* painter, DTextviewItem* cells, const QRect& clip, int dx, int dy, bool printing);
  void paintItem(QPainter* painter, DTextviewItem* cell, const QRect& clip, int dx, int dy, bool printing);
  void drawCell(QPainter* painter, DTextviewItem* cell, const QRect& rect);
  QFont searchFont(QPainter* painter, DItem* item, QColor& foreground, QColor& background) const;
  int pixelToText(const QPoint& contentsPoint) const;
  void updateSelection(int lo, int hi);
  QString copySelection(DTextviewItem* cells, int lo, int hi) const;
  bool moveToLayout(const QString& tag, const QString& anchor);
  void switchTo(DDocument* document);
  void setPopup(DPopup* popup);
  // A view showing a popup opened from `opener`.
  static DRepdocView* popupView(DRepdocView* opener, QWidget* parent, bool sizedToContent);
  DRepdocView* outermost() const;
  void chartTooltip(DTextviewItem* cell, const QPoint& contentsPoint, int dx, int dy);
  void warn(const QString& title, const QString& text, bool information);
  void emitAvailability();
  bool moveToCell(DTextviewItem* cell);

  DRepdocView* m_parentView = nullptr;
  bool m_painted = false;
  bool m_sizedToContent = false;
  std::unique_ptr<PendingTarget> m_pending;
  QPointer<QWidget> m_popupWindow;
  QPointer<QWidget> m_tooltipWindow;
  QTimer* m_tooltipTimer;
  QTimer* m_autoscrollTimer;
  DTextviewBuilder* m_builder;
  DTextviewItem* m_layout = nullptr;
  DDocument* m_current = nullptr;
  QList<DDocument*> m_documents;
  DItem* m_hoveredLink = nullptr;
  QPoint m_lastMouse;
  QPrinter* m_printer = nullptr;
  std::unique_ptr<SearchState> m_search;
  int m_noWordWrapSize = 787;
  bool m_wordWrap = true;
  bool m_resolveLinks = true;
  bool m_selectionArmed = false;
  bool m_dragging = false;
  QPoint m_selStartPoint;
  int m_selStart = -1, m_selEnd = -1, m_selPrevEnd = -1;
  QCursor m_defaultCursor;
  QPixmap m_backBuffer;
  QStringList m_searchPaths;
  QString m_chartTipText;
  QRect m_chartTipRect{QPoint(0, 0), QPoint(-1, -1)};
  int m_margins[4] = {5, 0, 0, 0};
  // Layout in progress, and a new layout asked for meanwhile.
  bool m_layingOut = false;
  bool m_relayout = false;
  QDIProgressMonitor* m_layoutMonitor = nullptr;
  QDIProgressMonitor* m_givenMonitor = nullptr;
  // While a page prints: the layout rows whose texts it shows.
  std::optional<std::pair<int, int>> m_printBand;
};
