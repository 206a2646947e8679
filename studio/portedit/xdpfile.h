// The port description file (.xdp): DOM access helpers shared by every
// editor, reading and writing the file, its name rules, and the list of
// ports already installed in a targets directory.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <vector>

// The text of the first element named `tag` at `depth` below `parent`
// (depth 1: its children; deeper levels descend through first children);
// empty when there is none or its first child is no text node.
QString childText(const QDomElement& parent, const QString& tag, int depth);
// Stores `text` in the element `childText` reads; nothing when it is missing.
void setChildText(const QString& text, const QString& tag, const QDomElement& parent, int depth);
// The document that holds the node; a null document when none.
QDomDocument ownerDocument(const QDomNode& node);
// The element's Label translated in the context "XDP Labels".
QString xdpLabel(const QDomElement& element);

namespace xdp {

// The editor's own format version name.
inline constexpr const char* kEditorVersion = "Tarvel";

// "C++ <Name>" for a root of type CCPP, "Ada <Name>" otherwise.
QString portDisplayName(const QDomElement& root);
// The file name without directory and without ".xdp".
QString baseName(const QString& path);
// True when the file name holds none of the characters a port name may not hold.
bool isValidFileName(const QString& fileName);
// The text of the refusal of a bad file name.
QString invalidFileNameText();

// Reads a description into `document`. Files without an XML declaration
// that are not valid UTF-8 are read as Latin-1 (older editors wrote the
// locale's encoding). False with "path:line:column: message" in `error`, or
// the open error, on failure.
bool readDescription(const QString& path, QDomDocument& document, QString* error);
// The bytes of a saved description: the XML declaration (UTF-8), the
// document type TDP with "tdp.dtd", and the root element without indentation.
QByteArray serialize(const QDomElement& root);
// Writes the description beside the file and renames it over the file, so
// a failed write leaves the old file as it was. False with `error` set.
bool writeDescription(const QDomElement& root, const QString& path, QString* error);
// True when the path may be written (existing file writable, or its directory).
bool canWrite(const QString& path);

}  // namespace xdp

// One installed port: its directory name and its display name.
struct PortEntry {
  QString directory;
  QString displayName;
};

// The ports installed in a targets directory, read from the NAME= lines of
// the .ini files of its sub-directories.
class PortList {
public:
  // Rebuilds the list from a directory; warnings go to `warnings`.
  void scan(const QString& directory, QStringList* warnings = nullptr);
  // The index of the entry with both names, or -1.
  int find(const QString& directory, const QString& displayName) const;
  // False when another directory holds a port of that display name.
  bool nameIsFree(const QString& baseName, const QString& displayName) const;
  void add(const PortEntry& entry) { m_entries.push_back(entry); }
  void removeAt(int index);
  const std::vector<PortEntry>& entries() const { return m_entries; }

private:
  std::vector<PortEntry> m_entries;
};
