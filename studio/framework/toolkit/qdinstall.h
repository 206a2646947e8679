// The installation's layout (where binaries, Perl, scripts, plug-ins and
// targets lie), path and file utilities, and the studio's default font.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>

class QTextStream;

// Directories of the installation rooted at KOLVANEDIR (else DRAVOHOME).
// The program-name argument of each operation does not change its result.
// Without a root, directories are built on an empty root ("/lib/...") and
// installDir() and binaryDir() are null.
class QDInstall : public QObject {
  Q_OBJECT
public:
  static QString installDir(const QString& program = QString());
  // DRAVOHOME (else KOLVANEDIR) followed by /bin.
  static QString binaryDir(const QString& program = QString());
  // The binaries directory relative to the root: "bin".
  static QString binarySubDir(const QString& program = QString());
  static QString helpDir(const QString& program = QString());        // root/doc
  static QString targetDir(const QString& program = QString());      // root/targets
  static QString pluginsDir(const QString& program = QString());     // root/plugins
  // Every sub-directory of the plug-ins directory, as full paths.
  static QStringList pluginsDirList(const QString& program = QString());
  static QString libraryDir(const QString& program = QString());     // root/lib
  static QString pixmapDir(const QString& program = QString());      // root/lib/pixmap
  static QString exampleDir(const QString& program = QString());     // root/examples
  static QString scriptsDir(const QString& program = QString());     // root/lib/scripts
  static QString syntaxDir(const QString& program = QString());      // root/lib/syntax
  static QString toolsDir(const QString& program = QString());       // root/lib/tools
  static QString perlDir(const QString& program = QString());        // root/lib/perl
  // root/lib/locale, computed once.
  static QString localeDir(const QString& program = QString());
  // The system's temporary directory, else TEMP, else the current directory.
  static QString temporaryDir();
  static QString librarySubDir();
  static QString pixmapSubDir();
  static QString scriptsSubDir();
  static QString syntaxSubDir();
  static QString toolsSubDir();
  static QString localeSubDir();
  static QString exampleSubDir();
  // The command words of the installation's Perl: bin/Kolvaneperl when the
  // installation has one (else the system's perl), then "-I" and the Perl
  // directory. Callers append the script and its arguments.
  static QStringList perlCommand(const QString& program = QString());
};

// Path and file utilities.
class QDFileUtil {
public:
  // The text with / + * ? ~ | , : " ' ` and blank replaced by "_".
  static QString generateFilename(const QString& text);
  // The absolute directory holding the program (itself when it is an
  // existing file, else the first PATH entry that has it); null when none.
  static QString findInPath(const QString& program);
  // The path's components; empty ones dropped.
  static void pathToStringList(const QString& path, QStringList& list);
  // Creates the directory and its missing parents; false at the first failure.
  static bool mkdir(const QString& path);
  // The path relative to the base ("./c", "../d", ".."); unchanged when
  // their first components differ.
  static QString absPathToRelative(const QString& base, const QString& path);
  // Every backslash doubled.
  static QString perlDirPath(const QString& path);
  // The short form of a path; this system has none, so the path itself.
  static QString shortPath(const QString& path);
  // The long form of a path that may hold short ("~n") components.
  static QString longPath(const QString& path);
  // Full paths of the regular files matching a wildcard; the pattern itself when none.
  static QStringList matchWildcard(const QString& pattern);
  // A new file named prefix + number, created empty and exclusively, so no
  // other caller or process gets the same name; null when none could be made.
  static QString generateTempFilename(const QString& prefix);
  // The path without redundant separators, "." and "..".
  static QString cleanDirPath(const QString& path);
  // The existing localised variant of a file (name_fr_FR.ext, name_fr.ext,
  // ..., name.ext), or null.
  static QString fileExistsForLocale(const QString& file, const QString& directory = QString());
  // Writes "$name = 'value';" with backslashes and quotes escaped for Perl.
  static void perlString(QTextStream& out, const QString& name, const QString& value);
  static void perlPath(QTextStream& out, const QString& name, const QString& path);
  // fopen/open of a path given as text; null (-1) for an empty path.
  static FILE* fopen(const QString& path, const char* mode);
  static int open(const QString& path, int flags);
  // Copies a text file line by line, each line ending with a newline; the
  // destination is replaced only when the whole copy succeeded.
  static bool copyFile(const QString& source, const QString& destination);
  // Removes a directory with its visible contents; false at the first failure.
  static bool removeDirectory(const QString& directory);
};

// Splits a text at a separator; a separator preceded by a backslash does not
// split (the backslash is dropped). Empty fields are kept, an empty rest is not.
QStringList splitWithEscapes(const QString& separator, const QString& text);

// The studio's default font.
class QDFontUtil {
public:
  QString family() const { return m_family; }
  int size() const { return m_size; }

private:
  QString m_family = QStringLiteral("Microsoft Sans Serif");
  int m_size = 8;
};
