// The 13-state line rewriter of model-code coverage descriptions.
#include "modelrewrite.h"

namespace {

const QByteArray kBranchTb = "@BRANCH MARK=TB ID=";
const QByteArray kBodyEnd = "}@/BRANCH@@/NODE@";
const QByteArray kCovModel = "_COVMODEL";
const QByteArray kJumpMarker = "@{@COMMENT@/*DVL_JUMP_NAME*";

// The name quoted after `marker` (which ends with its opening quote) up to the
// next quote; false when the marker or the closing quote is missing.
bool nameAfter(const QByteArray& text, const char* marker, QByteArray* name) {
  const qsizetype at = text.indexOf(marker);
  if (at < 0) return false;
  const qsizetype from = at + qsizetype(qstrlen(marker));
  const qsizetype end = text.indexOf('\'', from);
  if (end < 0) return false;
  *name = text.mid(from, end - from);
  return true;
}

// The line without its line end, and its line end.
QByteArray lineEnd(const QByteArray& text) {
  if (text.endsWith("\r\n")) return "\r\n";
  if (text.endsWith('\n')) return "\n";
  return {};
}

bool hasUserMarker(const QByteArray& text) { return text.contains("{{{USR") || text.contains("}}}USR"); }

// The decimal number at `from` up to the next blank; false without digits or without the blank.
bool numberBeforeBlank(const QByteArray& text, qsizetype from, uint32_t* value) {
  const qsizetype blank = text.indexOf(' ', from);
  if (blank < 0) return false;
  qsizetype p = from;
  uint64_t v = 0;
  while (p < blank && text[p] >= '0' && text[p] <= '9') v = std::min<uint64_t>(v * 10 + uint64_t(text[p++] - '0'), 0xFFFFFFFFu);
  if (p == from) return false;
  *value = uint32_t(v);
  return true;
}

QByteArray num(uint32_t v) { return QByteArray::number(v); }

}  // namespace

ModelRewriter::ModelRewriter(GeneratedCodeStyle style, const QByteArray& version, std::function<void(const QByteArray&)> say)
    : m_style(style), m_version(version), m_say(std::move(say)) {}

void ModelRewriter::startPart(std::optional<qint64> upToDate) {
  m_upToDate = upToDate;
  m_state = 0;
}

QByteArray ModelRewriter::stateNode(const ModelStateRecord& r) {
  return "\n@NODE TYPE=STATE NAME=\"" + r.name + "\"@State @BRANCH MARK=TB ID=" + num(r.id) + " SUM=0@'" + r.name +
         "'@/BRANCH@@/NODE@\n";
}

QByteArray ModelRewriter::link(const QByteArray& name) const {
  return " LINK NAME=\"" + m_capsule + ",T" + name + "\"";
}

ModelRewriter::Result ModelRewriter::line(const QByteArray& text, QByteArray& out) {
  // A new part ends the current one whatever state it is in, so that a part
  // without model code never swallows the parts after it.
  if (m_state != 0 && m_state != 6 && text.startsWith("VE ")) {
    m_state = 0;
    return NewPart;
  }
  switch (m_state) {
    case 0: {
      const QByteArray end = lineEnd(text);
      out += text.left(text.size() - end.size()) + " Thorvale " + m_version + end;
      m_states.clear();
      m_firstStateKind.clear();
      m_operations.clear();
      m_transitions.clear();
      m_count = ModelCounters();
      m_listed = m_inPlace = 0;
      m_state = 1;
      break;
    }
    case 1:
      if (text.startsWith("FC") || text.startsWith("FD") || text.startsWith("TC") || text.startsWith("DC")) {
        out += text;
        if (text.startsWith("FD ") && m_upToDate) {
          const QByteArray number = text.mid(3).trimmed().split(' ').value(0);
          bool ok = false;
          if (number.toLongLong(&ok) == *m_upToDate && ok) m_state = 12;
        }
      } else if (text.startsWith("@RIK")) {
        out += text;
        m_state = 2;
      }
      break;
    case 2:
      if (text.startsWith("   (\"&Functions")) {
        out += "   (\"&States\"=0,\n";
        m_state = 3;
      } else {
        out += text;
      }
      break;
    case 3:
      if (text.startsWith("    \"-&Exits")) {
        out += "    \"&Transitions\"=1),\n";
        m_state = 4;
      }
      break;
    case 4:
      if (text.startsWith("    \"Functions and exits")) m_state = 5;
      break;
    case 5:
      if (text.startsWith("NODE TYPE=FILE")) capsuleNode(text, out);
      else out += text;
      break;
    case 6: elementScan(text, out); break;
    case 7: elementHeader(text, out); break;
    case 8: chains(text, out); break;
    case 9: case 10: case 11: {
      if (!hasUserMarker(text)) {
        if (m_state == 9) {
          QByteArray shown = text;
          qsizetype at = shown.indexOf("{{{ZME");
          if (at < 0) at = shown.indexOf("}}}ZME");
          if (at >= 0) shown.replace(at, 6, "      ");
          out += shown;
        } else {
          out += text;
        }
      }
      if (text.contains(kBodyEnd)) {
        out += "\n";
        m_state = 6;
      } else if (text.contains(kCovModel)) {
        m_state = 6;
      }
      break;
    }
    default: break;
  }
  if (m_state == 12) return UpToDate;
  if (m_state == 0) return NewPart;
  return Going;
}

void ModelRewriter::capsuleNode(const QByteArray& text, QByteArray& out) {
  const qsizetype alt = text.indexOf("@@ALT@");
  if (alt < 0) return;
  static const QByteArray marker = "{{{ZME classifier '";
  const qsizetype at = text.indexOf(marker, alt + 6);
  if (at >= 0) {
    const qsizetype from = at + marker.size();
    qsizetype end = text.indexOf('\'', from);
    if (end < 0) end = text.size() - lineEnd(text).size();
    const QByteArray classifier = text.mid(from, end - from);
    const qsizetype colons = classifier.lastIndexOf("::");
    if (colons >= 0) m_capsule = classifier.mid(colons + 2);
  }
  // An empty name would make the description unreadable: it stays the unknown capsule.
  const QByteArray name = at >= 0 && !m_capsule.isEmpty() ? m_capsule : QByteArray("Unknown Capsule");
  out += "NODE TYPE=CAPSULE NAME=\"" + name + "\"@\n\n";
  m_state = 6;
}

void ModelRewriter::elementScan(const QByteArray& text, QByteArray& out) {
  const bool newPart = text.startsWith("VE ");
  if (m_operationPending && m_operationMarker) {
    m_operationMarker = false;
    m_operationHasNode = text.contains("NODE");
  }
  bool save = true;
  const bool transitionMarker =
      m_style == 2 ? text.contains("{{{ZME transition '") || text.contains("{{{ZME choicePoint '")
                   : text.contains("{{{ZME classifier '") && (text.contains(" transition '") || text.contains(" choicePoint '"));
  const bool elementMarker = m_style == 2 ? text.contains("{{{ZME ") : text.contains("{{{ZME classifier '");
  QByteArray name;
  if (transitionMarker) {
    if (nameAfter(text, " transition '", &name) || nameAfter(text, " choicePoint '", &name) ||
        nameAfter(text, " guard '", &name)) {
      if (text.contains(" guard '")) {
        m_elementKind = Guard;
        ++m_count.guards;
      } else if (text.contains(" transition '")) {
        m_elementKind = Transition;
        ++m_count.transitions;
      } else {
        m_elementKind = ChoicePoint;
        ++m_count.choicePoints;
      }
      m_elementName = name;
      m_idFound = false;
      m_transitions.insert(name);
      m_state = 7;
      save = false;
    }
  } else if (elementMarker) {
    if (text.contains(" operation '")) m_operationMarker = true;
    if (nameAfter(text, " exit '", &name) || nameAfter(text, " enter '", &name) || nameAfter(text, " state '", &name) ||
        nameAfter(text, " operation '", &name)) {
      if (text.contains(" exit '")) {
        m_current = {"exit", name, 0};
        m_exitPending = m_statePending = true;
        m_entryPending = m_operationPending = false;
      }
      if (text.contains(" enter '")) {
        m_current = {"enter", name, 0};
        m_entryPending = m_statePending = true;
        m_exitPending = m_operationPending = false;
      }
      if (text.contains(" state '")) {
        m_current = {"state", name, 0};
        m_statePending = true;
      }
      if (text.contains(" operation '")) {
        m_operation = name;
        m_operationPending = true;
      }
    }
  } else if (text.contains("INLINE_CHAINS ")) {
    m_statePending = m_entryPending = m_exitPending = m_operationPending = false;
    m_state = 8;
    save = false;
  } else if (const qsizetype at = text.indexOf(kBranchTb); at >= 0) {
    uint32_t id = 0;
    if (numberBeforeBlank(text, at + kBranchTb.size(), &id)) {
      if (m_statePending) {
        ++m_count.states;
        m_current.id = id;
        m_statePending = false;
        const auto first = m_firstStateKind.constFind(m_current.name);
        if (first == m_firstStateKind.cend() || *first == m_current.kind) {
          m_states.append(m_current);
          m_firstStateKind.insert(m_current.name, m_current.kind);
          if (m_inPlace != 0) {
            out += stateNode(m_current);
            ++m_inPlace;
          }
          ++m_listed;
        }
      }
      // One body follows a marker line: its exit action, entry action or operation.
      if (m_exitPending) {
        ++m_count.exitActions;
        out += "@NODE TYPE=METHOD NAME=\"Exit of " + m_current.name + "\" LINK NAME=\"" + m_capsule + ",X" +
               m_current.name + "\"@Exit Action of '" + m_current.name + "'\n" + text;
        m_exitPending = false;
        m_state = 11;
      } else if (m_entryPending) {
        ++m_count.entryActions;
        out += "@NODE TYPE=METHOD NAME=\"Entry of " + m_current.name + "\"" + link(m_current.name) +
               "@Entry Action of '" + m_current.name + "'\n" + text;
        m_entryPending = false;
        m_state = 10;
      } else if (m_operationPending) {
        m_operationPending = false;
        if (m_operationHasNode) {
          ++m_count.operations;
          m_operations.append(m_operation);
          out += "@NODE TYPE=METHOD NAME=\"" + m_operation + "\"" + link(m_operation) + "@Operation '" + m_operation +
                 "'\n" + text;
          m_state = 9;
        }
      }
    }
  } else if (m_listed == 0 && text.contains("@NODE TYPE=FUNCTION NAME=\"void _KolvBehavior")) {
    ++m_inPlace;
  }
  if (save) m_saved = text;
  if (newPart) m_state = 0;
}

void ModelRewriter::elementHeader(const QByteArray& text, QByteArray& out) {
  if (!m_elementName.isEmpty()) {
    if (!m_idFound) {
      const qsizetype at = text.indexOf(kBranchTb);
      uint32_t id = 0;
      if (at >= 0 && numberBeforeBlank(text, at + kBranchTb.size(), &id)) {
        m_idFound = true;
        out += m_saved;
        m_saved.clear();
        const qsizetype jump = text.indexOf(kJumpMarker);
        const QByteArray& n = m_elementName;
        if (m_elementKind == Guard) {
          out += "@NODE TYPE=CHOICE_POINT NAME=\"Guard on " + n + "\"";
          if (jump < 0) out += link(n);
          out += "@Guard on '" + n + "'\n";
        } else {
          out += m_elementKind == Transition ? "@NODE TYPE=TRANSITION NAME=\"" + n + "\"@Transition "
                                             : "@NODE TYPE=CHOICE_POINT NAME=\"" + n + "\"@ChoicePoint ";
          out += "@BRANCH MARK=TB ID=" + num(id) + " SUM=1@'" + n + "'@/BRANCH";
          if (jump < 0) out += link(n);
          out += "@\n";
        }
        if (jump < 0) {
          out += text;
        } else {
          const qsizetype after = jump + kJumpMarker.size();
          if (after < text.size() && text[after] == '=') {
            const qsizetype close = text.indexOf("*/", after);
            const qsizetype stop = close < 0 ? text.size() - lineEnd(text).size() : close;
            const qsizetype semi = text.indexOf(';', after);
            QByteArray jumpName, jumpText;
            if (semi >= 0 && semi < stop) {
              jumpName = text.mid(after + 1, semi - after - 1);
              jumpText = text.mid(semi + 1, stop - semi - 1);
            } else {
              jumpName = text.mid(after + 1, stop - after - 1);
            }
            out += "@BRANCH MARK=TB ID=" + num(id) + " SUM=1 JUMP NAME=" + jumpName + "@" + jumpText +
                   "@/JUMP /BRANCH /NODE@\n";
          } else {
            out += "@/NODE@\n";
          }
          m_saved.clear();
          m_state = 6;
        }
      }
    } else if (!hasUserMarker(text)) {
      out += text;
    }
  }
  if (text.contains(kBodyEnd) || text.contains(kCovModel)) {
    m_saved.clear();
    m_state = 6;
  }
}

void ModelRewriter::chains(const QByteArray& text, QByteArray& out) {
  if (const qsizetype at = text.indexOf(kBranchTb); at >= 0) {
    const qsizetype from = text.indexOf("TB ID=", at) + 6;
    qsizetype end = text.indexOf(" SUM", from);
    if (end < 0) end = text.size() - lineEnd(text).size();
    m_chainId = text.mid(from, end - from);
  }
  if (text.contains("ransitionEnd")) {
    if (!m_chainDuplicate) out += "@BRANCH MARK=TB ID=" + m_chainId + " SUM=20@{\n@COMMENT@ @/COMMENT@\n}@/BRANCH@@/NODE@\n\n";
    m_saved.clear();
  }
  if (text.contains(kBodyEnd) || text.contains(kCovModel)) {
    m_saved.clear();
    m_state = 6;
  }
  if (m_style == 0) {
    static const QByteArray source = "@// Source state ";
    if (const qsizetype at = text.indexOf(source); at >= 0) {
      const qsizetype from = at + source.size();
      qsizetype end = text.indexOf('@', from);
      if (end < 0) end = text.size() - lineEnd(text).size();
      m_sourceState = text.mid(from, end - from);
    }
    if (const qsizetype at = text.indexOf("hainBegin"); at >= 0) {
      const qsizetype open = text.indexOf('"', at);
      const qsizetype close = open < 0 ? -1 : text.indexOf('"', open + 1);
      const QByteArray chain = close < 0 ? QByteArray() : text.mid(open + 1, close - open - 1);
      startChain(m_sourceState + ":" + chain, out);
    }
  } else {
    QByteArray name;
    if (text.contains("@COMMENT@/") && nameAfter(text, "transition '", &name)) m_chainTransition = name;
    if (text.contains("hainBegin")) {
      const QByteArray chain = m_chainTransition.isEmpty() ? QByteArray("unknown transition") : m_chainTransition;
      if (!m_transitions.contains(chain) && m_say) m_say("ENQUEUE ... [" + chain + "]!\n");
      startChain(chain, out);
    }
  }
}

void ModelRewriter::startChain(const QByteArray& name, QByteArray& out) {
  uint32_t id = 0;
  numberBeforeBlank(m_chainId + ' ', 0, &id);
  m_chainDuplicate = m_transitions.contains(name);
  if (m_chainDuplicate) return;
  ++m_count.transitions;
  m_transitions.insert(name);
  out += "@NODE TYPE=TRANSITION NAME=\"" + name + "\"@Transition @BRANCH MARK=TB ID=" + num(id) + " SUM=1@'" + name +
         "'@/BRANCH" + link(name) + "@\n";
}
