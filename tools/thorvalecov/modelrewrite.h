// The line rewriter that turns one part of a coverage description of code
// generated from a real-time model into a model-shaped part: a capsule node
// with its states, transitions, choice points, guards, entry and exit actions
// and operations, each carrying the generated code's branch.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <cstdint>
#include <functional>
#include <optional>

// How the code generator of a version marks model elements: 0, 1 or 2.
using GeneratedCodeStyle = int;

// The model elements found in one part.
struct ModelCounters {
  unsigned operations = 0, states = 0, entryActions = 0, exitActions = 0, transitions = 0, guards = 0,
           choicePoints = 0;
  bool any() const {
    return operations || states || entryActions || exitActions || transitions || guards || choicePoints;
  }
};

// A state found in a part: kind "enter", "exit" or "state", its name and branch identifier.
struct ModelStateRecord {
  QByteArray kind, name;
  uint32_t id = 0;
};

class ModelRewriter {
public:
  enum Result { Going, NewPart, UpToDate };

  // `version` is appended to the first line of every part; `say` receives the
  // chain messages printed on standard output.
  ModelRewriter(GeneratedCodeStyle style, const QByteArray& version, std::function<void(const QByteArray&)> say = {});

  // Starts a part; `upToDate` is the FD number of the existing output description, if any.
  void startPart(std::optional<qint64> upToDate);
  // Rewrites one line (with its line end) into `out`. NewPart: the line starts
  // the next part and must be given again after startPart(); UpToDate: stop.
  Result line(const QByteArray& text, QByteArray& out);
  // Ends the part (at the end of the input or before a new part).
  static void finishPart(QByteArray& out) { out += "@/NODE /RIK@\n"; }

  const ModelCounters& counters() const { return m_count; }
  const QList<ModelStateRecord>& states() const { return m_states; }
  // Whether the rewriter wrote every state node where its state was found.
  bool statesInPlace() const { return m_inPlace > m_listed; }
  // The state node text of a record (also inserted after the capsule line).
  static QByteArray stateNode(const ModelStateRecord& r);

private:
  void elementScan(const QByteArray& text, QByteArray& out);
  void elementHeader(const QByteArray& text, QByteArray& out);
  void chains(const QByteArray& text, QByteArray& out);
  void startChain(const QByteArray& name, QByteArray& out);
  void capsuleNode(const QByteArray& text, QByteArray& out);
  QByteArray link(const QByteArray& name) const;

  GeneratedCodeStyle m_style;
  QByteArray m_version;
  std::function<void(const QByteArray&)> m_say;
  std::optional<qint64> m_upToDate;
  int m_state = 0;

  QByteArray m_capsule;
  QByteArray m_saved;
  QByteArray m_elementName;
  enum { Transition, ChoicePoint, Guard } m_elementKind = Transition;
  bool m_idFound = false;
  bool m_statePending = false, m_entryPending = false, m_exitPending = false, m_operationPending = false;
  bool m_operationMarker = false, m_operationHasNode = false;
  ModelStateRecord m_current;
  QByteArray m_operation;

  // Per part.
  QList<ModelStateRecord> m_states;
  QHash<QByteArray, QByteArray> m_firstStateKind;  // kind of the first listed record of each name
  QList<QByteArray> m_operations;
  QSet<QByteArray> m_transitions;
  ModelCounters m_count;
  unsigned m_listed = 0, m_inPlace = 0;

  // Transition chains.
  QByteArray m_chainId, m_sourceState, m_chainTransition;
  bool m_chainDuplicate = false;
};
