// The text view of an editor window: a plain-text edit coloured paragraph by
// paragraph by the document's syntax net, with the Go To line mark and the
// marks of unbalanced brackets.
#pragma once

#include "qdstscanner.h"

#include <QMap>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

class QDstEditorDoc;
class QDstEditorView;

// Colours the paragraphs of a view through the scanner of its document's net.
class QDstSyntaxHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
public:
  explicit QDstSyntaxHighlighter(QDstEditorView* view);
  // Positions of unbalanced characters by paragraph.
  QMap<int, QList<int>> mismatches;
  QString lastEdit;

protected:
  void highlightBlock(const QString& text) override;

private:
  QDstEditorView* m_view;
};

class QDstEditorView : public QPlainTextEdit, public QDstParagraphSource {
  Q_OBJECT
public:
  // Numbered selections drawn over the text besides the ordinary one.
  enum Selection { Error = 1, Information = 2, Information2 = 3, Mismatch = 4 };
  QDstEditorView(QDstEditorDoc* document, QWidget* parent = nullptr);
  QDstEditorDoc* editorDocument() const { return m_document; }
  QDstSyntaxHighlighter* highlighter() const { return m_highlighter; }

  int paragraphCount() const override;
  QString paragraphText(int paragraph) const override;
  int paragraphEndState(int paragraph) const override;
  bool isBalanced(int line, const QString& text, int position, QDstSyntaxDetectEntry* entry) const;

  // Marks a whole paragraph (selection 2) and scrolls it into view.
  void markLine(int paragraph);
  // The extent of a numbered selection; empty when unset.
  QTextCursor selectionExtent(int number) const;
  QColor selectionColor(int number) const { return m_colors.value(number); }
  void showMismatches();
  void renumberMismatches();
  // The text changed through an action or a replacement.
  void documentChanged();

signals:
  void copyChanged(bool available);
  void cursorMoved(int paragraph, int index);

public slots:
  void updateStatusBar();
  void updateToolBar();
  void updateMenu();
  void rehighlight();
  void setTabStopWidth(int characters);
  void setSelectionColor(int number, const QColor& color);
  void markWord(int index, int paragraph);
  void undo();
  void redo();
  void cut();
  void del();
  void cursorPosChanged();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void applySelections();

  QDstEditorDoc* m_document;
  QDstSyntaxHighlighter* m_highlighter;
  QMap<int, QColor> m_colors;
  QMap<int, QTextCursor> m_extents;
};
