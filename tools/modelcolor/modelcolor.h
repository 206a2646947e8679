// modelcolor: carries the coverage of code generated from a real-time model
// back to the model's elements: colour file, progress messages, and the
// traces that mark reviewed and modified elements as executed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>

// The 24 colour components (eight RGB triples, a second then a first colour for
// covered, not covered, partially covered and reviewed), kept as written.
struct ColourTable {
  ColourTable();
  std::array<QByteArray, 24> components;
};

// Marks of listed elements.
enum ElementMark { MARK_NONE = 0, MARK_REVIEWED = 1, MARK_MODIFIED = 2 };

// The reviewed and modified elements: capsules, most recently added first,
// each with its entries, most recently added first.
struct ElementList {
  struct Entry {
    QByteArray element;
    int mark = MARK_NONE;
  };
  struct Capsule {
    QByteArray name;
    std::deque<Entry> entries;
  };
  std::deque<Capsule> capsules;
  // The mark of the first entry of that capsule and element (both exact), or MARK_NONE.
  int markOf(const QByteArray& capsule, const QByteArray& element) const;
};

// What reading one list file did.
struct ListFileResult {
  bool opened = false;
  int entries = 0;         // entries added less entries removed
  int capsulesAdded = 0;
  bool rewritten = false;  // it held removal lines and was written again
  bool rewriteFailed = false;
};

// Reads a reviewed (mark 1) or modified (mark 2) list into `list`; a file with
// removal lines is written again (through a temporary, renamed when complete)
// with the entries of its mark.
ListFileResult mc_read_list(const QString& path, int mark, ElementList& list);

// Reads a default-colours file into the first components of `table`; false for a
// file that cannot be opened, holds more than 24 lines or a line without a value.
bool mc_read_colours(const QString& path, ColourTable& table);

// A number in trace notation: hexadecimal digits, least significant first, lower case ("0" for 0).
QByteArray mc_trace_number(uint32_t value);

// The verdict of an element.
enum class ElementVerdict { Modified, Covered, Reviewed, PartiallyCovered, NotCovered };

// Decides the verdict of an element from its mark, counts and link state.
ElementVerdict mc_verdict(int mark, uint32_t covered, uint32_t total, bool incompletelyLinked);

// Runs the program on its arguments (without the program name); answers the
// exit status: 0 after a run, 4 after the usage, 7 when the engine failed.
int mc_run(const QStringList& args);
