// The colouring automaton and the bracket balance check.
#include "qdstscanner.h"

QDstSyntaxScanner::QDstSyntaxScanner(QDstSyntaxNet* net, int startContext, const QString& text)
    : m_net(net), m_text(text), m_length(int(text.length())) {
  setStartContext(startContext);
  reset();
}

void QDstSyntaxScanner::setStartContext(int position) { m_start = m_net ? m_net->context(position) : nullptr; }

void QDstSyntaxScanner::reset() {
  m_line = -1;
  m_transition = nullptr;
  m_matchLength = 0;
  m_current = m_start;
  m_position = m_startPosition;
  m_mismatches.clear();
}

bool QDstSyntaxScanner::next(bool check) {
  if (!m_net || !m_current || m_text.isNull()) return false;
  if (m_position >= m_length) return false;
  int stretch = m_position + m_matchLength;
  m_position = stretch;
  int position = m_position;
  int length = m_matchLength;
  m_transition = m_current->findTransition(m_text, position, length);
  if (m_transition) {
    m_position = position;
    m_matchLength = length;
  }
  bool checking = check && m_editor && m_line >= 0;
  if (checking && m_current->rule && m_current->rule->entries && !m_current->rule->entries->isEmpty())
    checkStretch(stretch, m_transition ? m_position : m_length, m_current->rule);
  if (!m_transition) return false;
  if (checking && m_transition->rule && m_transition->rule->entries && !m_transition->rule->entries->isEmpty())
    checkStretch(m_position, m_position + m_matchLength, m_transition->rule);
  m_current = m_transition->nextContext;
  return true;
}

void QDstSyntaxScanner::checkStretch(int from, int to, QDstSyntaxDetect* rule) {
  for (int i = from; i < to && i < m_length; ++i) {
    for (QDstSyntaxDetectEntry* entry : *rule->entries) {
      if (entry->detectChar.isEmpty() || m_text[i] != entry->detectChar[0]) {
        entry->clearMemo();
        continue;
      }
      if (entry->memoLine == m_line && entry->memoColumn == i) entry->clearMemo();
      if (qdstIsBalanced(m_editor, m_net, m_line, m_text, i, entry)) {
        entry->clearMemo();
        continue;
      }
      if (entry->memoLine < 0 || m_line < entry->memoLine ||
          (m_line == entry->memoLine && i < entry->memoColumn)) {
        entry->memoLine = m_line;
        entry->memoColumn = i;
      }
      m_mismatches.append(i);
      break;
    }
  }
}

int qdstColourParagraph(QDstSyntaxNet* net, int previousState, const QString& text,
                        const QDstParagraphSource* editor, int line, bool check,
                        std::vector<QDstColourSpan>& spans, QList<int>* mismatches) {
  spans.clear();
  QDstSyntaxScanner scanner(net, previousState - 1, text);
  scanner.setEditor(editor);
  scanner.setLine(line);
  int at = 0;
  QDstSyntaxContext* context = scanner.currentContext();
  while (scanner.next(check)) {
    if (scanner.position() > at) spans.push_back({at, scanner.position() - at, context ? context->attribute : nullptr});
    if (scanner.matchLength() > 0)
      spans.push_back({scanner.position(), scanner.matchLength(), scanner.currentTransition()->attribute});
    context = scanner.currentContext();
    at = scanner.position() + scanner.matchLength();
  }
  if (text.length() > at) spans.push_back({at, int(text.length()) - at, context ? context->attribute : nullptr});
  if (mismatches) *mismatches = scanner.mismatches();
  if (!context || !context->endOfLineContext) return 0;
  return 1 + net->indexOf(context->endOfLineContext);
}

namespace {

// The last occurrence of `marker` starting at or before `position` ends exactly there.
bool endsAt(const QString& text, int position, const QString& marker, int& start) {
  if (marker.isEmpty() || position < 0) return false;
  start = int(text.lastIndexOf(marker, position));
  return start >= 0 && start + marker.length() - 1 == position;
}

bool conditionHolds(const QString& text, int q, const QString& condition) {
  return q >= 0 && text.lastIndexOf(condition, q + 1) == q;
}

bool anyConditionHolds(const QString& text, int start, const QDstSyntaxMarker& marker) {
  for (int c = 0; c < marker.offsets.size() && c < marker.texts.size(); ++c)
    if (conditionHolds(text, start + marker.offsets[c], marker.texts[c])) return true;
  return false;
}

}  // namespace

bool zoneEndAt(const QString& text, int& position, const QDstSyntaxZone& zone) {
  if (zone.endOfLine) return false;
  for (const QDstSyntaxMarker& marker : zone.end) {
    int start = 0;
    if (!endsAt(text, position, marker.text, start)) continue;
    if (!marker.offsets.isEmpty() && anyConditionHolds(text, start, marker)) continue;
    position = start;
    return true;
  }
  return false;
}

bool zoneBeginAt(const QString& text, int& position, const QDstSyntaxZone& zone) {
  for (const QDstSyntaxMarker& marker : zone.begin) {
    int start = 0;
    if (!endsAt(text, position, marker.text, start)) continue;
    if (!marker.offsets.isEmpty() && start + marker.offsets.first() >= 0 && anyConditionHolds(text, start, marker))
      continue;
    position = start;
    return true;
  }
  return false;
}

bool qdstIsBalanced(const QDstParagraphSource* editor, QDstSyntaxNet* net, int line, QString text, int position,
                    QDstSyntaxDetectEntry* entry) {
  QDstSyntaxCount& k = entry->count;
  k.currentCount = k.initCount;
  for (QDstSyntaxCount& o : entry->optionalCounts) o.currentCount = o.initCount;
  if (entry->memoLine == line && entry->memoColumn == position) entry->clearMemo();
  const int memoLine = entry->memoLine, memoColumn = entry->memoColumn;
  int scanLine = line;
  int p = position - 1;
  const QDstSyntaxZone* open = nullptr;
  int entered = 0;
  for (;;) {
    while (p >= 0) {
      if (!open) {
        if (scanLine == memoLine && p == memoColumn) return false;
        ushort code = text[p].unicode();
        char c = code >= 256 ? char(0) : char(code);
        if (c == k.incrementChar) {
          if (!k.defaultOperation) ++k.currentCount;
        } else if (c == k.decrementChar) {
          if (!k.defaultOperation && --k.currentCount == 0) return true;
        } else {
          bool counted = false;
          for (QDstSyntaxCount& o : entry->optionalCounts) {
            if (c == o.incrementChar) {
              if (o.defaultOperation) ++o.currentCount;
              counted = true;
              break;
            }
            if (c == o.decrementChar) {
              if (o.defaultOperation && --o.currentCount == -1) return false;
              counted = true;
              break;
            }
          }
          if (!counted) {
            for (const QDstSyntaxZone& zone : entry->zones)
              if (!zone.endOfLine && zoneEndAt(text, p, zone)) open = &zone;
          }
        }
      } else if (zoneBeginAt(text, p, *open)) {
        open = nullptr;
      }
      --p;
    }
    if (scanLine == 0 || entered == entry->maxLines || !editor) return false;
    --scanLine;
    ++entered;
    text = editor->paragraphText(scanLine);
    p = int(text.length()) - 1;
    if (!open && scanLine < editor->paragraphCount()) {
      for (const QDstSyntaxZone& zone : entry->zones) {
        if (!zone.endOfLine || zone.end.isEmpty() || zone.begin.isEmpty()) continue;
        QDstSyntaxContext* ended = net->context(editor->paragraphEndState(scanLine) - 1);
        if (ended && ended->attribute && zone.end.first().text == ended->attribute->name)
          p = int(text.indexOf(zone.begin.first().text));
      }
    }
  }
}
