// The colouring automaton of a syntax net over one paragraph, and the
// bracket balance check that scans back through earlier paragraphs.
#pragma once

#include "qdstsyntax.h"

#include <QList>
#include <QString>

#include <vector>

// The paragraphs a balance check may read: their texts and colouring end states.
class QDstParagraphSource {
public:
  virtual ~QDstParagraphSource() = default;
  virtual int paragraphCount() const = 0;
  virtual QString paragraphText(int paragraph) const = 0;
  // 1 + the position of the context the paragraph ended in; 0 or less for none.
  virtual int paragraphEndState(int paragraph) const = 0;
};

// Runs a net over one paragraph, match by match.
class QDstSyntaxScanner {
public:
  QDstSyntaxScanner(QDstSyntaxNet* net, int startContext, const QString& text);
  virtual ~QDstSyntaxScanner() = default;
  virtual void reset();
  void setStartContext(int position);
  // The next match: true with position(), matchLength(), currentTransition() set.
  bool next(bool check);

  void setEditor(const QDstParagraphSource* editor) { m_editor = editor; }
  void setLine(int line) { m_line = line; }
  int position() const { return m_position; }
  int matchLength() const { return m_matchLength; }
  QDstSyntaxContext* currentContext() const { return m_current; }
  QDstSyntaxTransition* currentTransition() const { return m_transition; }
  const QList<int>& mismatches() const { return m_mismatches; }

private:
  void checkStretch(int from, int to, QDstSyntaxDetect* rule);

  QDstSyntaxNet* m_net;
  QDstSyntaxContext* m_start = nullptr;
  int m_startPosition = 0;
  QString m_text;
  int m_length = 0;
  int m_line = -1;
  const QDstParagraphSource* m_editor = nullptr;
  QDstSyntaxContext* m_current = nullptr;
  QDstSyntaxTransition* m_transition = nullptr;
  int m_position = 0;
  int m_matchLength = 0;
  QList<int> m_mismatches;
};

// A stretch of a paragraph and the attribute it is shown in (null: left as it is).
struct QDstColourSpan {
  int start;
  int length;
  QDstSyntaxAttribute* attribute;
};

// Colours one paragraph; returns its end state. With `check` and an editor,
// the positions of unbalanced characters go to `mismatches`.
int qdstColourParagraph(QDstSyntaxNet* net, int previousState, const QString& text,
                        const QDstParagraphSource* editor, int line, bool check,
                        std::vector<QDstColourSpan>& spans, QList<int>* mismatches);

// Whether the counterpart of the character at `position` of paragraph `line` is found.
bool qdstIsBalanced(const QDstParagraphSource* editor, QDstSyntaxNet* net, int line, QString text, int position,
                    QDstSyntaxDetectEntry* entry);
// A marker of the zone ends exactly at `position`; the position becomes the marker's start.
bool zoneEndAt(const QString& text, int& position, const QDstSyntaxZone& zone);
bool zoneBeginAt(const QString& text, int& position, const QDstSyntaxZone& zone);
