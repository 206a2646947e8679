// Metrics files for the viewer's tests and screenshot, written into a directory.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// One FUNCTION (or other kind) with metrics "VG=3;Statements=4"; an empty value list writes no METRICS.
inline QString metItem(const QString& kind, const QString& name, int line, const QString& metrics,
                       const QString& children = QString(), const QString& cls = QString()) {
  QString text = QStringLiteral("<%1 Name=\"%2\" Line=\"%3\" ").arg(kind, name).arg(line);
  if (!cls.isEmpty()) text += QStringLiteral(" Class=\"%1\"").arg(cls);
  text += QStringLiteral(">\n");
  if (!metrics.isEmpty()) {
    text += QStringLiteral("<METRICS>\n");
    for (const QString& pair : metrics.split(u';')) {
      const QStringList kv = pair.split(u'=');
      text += QStringLiteral("<METRIC Key=\"%1\" Value=\"%2\"/>\n").arg(kv.value(0), kv.value(1));
    }
    text += QStringLiteral("</METRICS>\n");
  }
  if (!children.isEmpty()) text += QStringLiteral("<ITEMS>\n") + children + QStringLiteral("</ITEMS>\n");
  return text + QStringLiteral("</%1>\n").arg(kind);
}

// Writes DIR/NAME.met for the source DIR/NAME with those items and file metrics; gives its path.
inline QString writeMetFile(const QString& dir, const QString& name, const QString& items, const QString& metrics) {
  QDir().mkpath(dir);
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Metrics Writer V1.0 -->\n");
  text += QStringLiteral("<FILE Name=\"%1\" Dir=\"%2\">\n").arg(name, dir);
  if (!items.isEmpty()) text += QStringLiteral("<ITEMS>\n") + items + QStringLiteral("</ITEMS>\n");
  text += QStringLiteral("<METRICS>\n");
  if (!metrics.isEmpty())
    for (const QString& pair : metrics.split(u';')) {
      const QStringList kv = pair.split(u'=');
      text += QStringLiteral("<METRIC Key=\"%1\" Value=\"%2\"/>\n").arg(kv.value(0), kv.value(1));
    }
  text += QStringLiteral("</METRICS>\n<OUTPUT Error=\"0\">\n</OUTPUT>\n</FILE>\n");
  const QString path = dir + u'/' + name + QStringLiteral(".met");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  return path;
}

// A sample of two directories each holding a util.c, a C++ file with a class
// and a method defined outside it, and an Ada body with declare blocks.
inline QStringList writeSampleProject(const QString& root) {
  const QString halstead = QStringLiteral("n1_n2=%1;N1_N2=%2;Volume=%3;Difficulty=12.5;Effort=%4;Errors=0.4;"
                                          "Total=200;Src1=120;Src2=20;Comment1=10;Comment2=30;Empty=50");
  QStringList files;
  files << writeMetFile(root + QStringLiteral("/src/a"), QStringLiteral("util.c"),
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("parse"), 12, QStringLiteral("VG=3;Statements=14;NestedLevel=2")) +
                            metItem(QStringLiteral("FUNCTION"), QStringLiteral("check"), 40, QStringLiteral("VG=7;Statements=31;NestedLevel=3")) +
                            metItem(QStringLiteral("FUNCTION"), QStringLiteral("a.b"), 60, QStringLiteral("VG=1;Statements=2;NestedLevel=0")) +
                            metItem(QStringLiteral("FUNCTION"), QStringLiteral("a_b"), 70, QStringLiteral("VG=1;Statements=3;NestedLevel=0")),
                        halstead.arg(40).arg(600).arg(3193.34).arg(39916.7));
  files << writeMetFile(root + QStringLiteral("/src/b"), QStringLiteral("util.c"),
                        metItem(QStringLiteral("FUNCTION"), QStringLiteral("parse"), 8, QStringLiteral("VG=5;Statements=22;NestedLevel=2")) +
                            metItem(QStringLiteral("FUNCTION"), QStringLiteral("reset"), 30, QStringLiteral("VG=1;Statements=3;NestedLevel=0")),
                        halstead.arg(25).arg(210).arg(975.2).arg(12190));
  const QString method = metItem(QStringLiteral("METHOD"), QStringLiteral("area"), 5, QStringLiteral("VG=2;Statements=6;NestedLevel=1"),
                                 QString(), QStringLiteral("Shape"));
  files << writeMetFile(root + QStringLiteral("/src/shapes"), QStringLiteral("shape.cpp"),
                        metItem(QStringLiteral("CLASS"), QStringLiteral("Shape"), 3, QString(), method) +
                            metItem(QStringLiteral("METHOD"), QStringLiteral("draw"), 30, QStringLiteral("VG=4;Statements=18;NestedLevel=2"),
                                    QString(), QStringLiteral("Shape")) +
                            metItem(QStringLiteral("FUNCTION"), QStringLiteral("main"), 50, QStringLiteral("Statements=9")),
                        halstead.arg(33).arg(420).arg(2118.6).arg(26482));
  const QString blocks = metItem(QStringLiteral("DECLARE"), QStringLiteral("block"), 14, QStringLiteral("VG=2;Statements=4;NestedLevel=1"));
  files << writeMetFile(root + QStringLiteral("/src/ada"), QStringLiteral("tanks.adb"),
                        metItem(QStringLiteral("PACKAGE"), QStringLiteral("Tanks"), 1, QString(),
                                metItem(QStringLiteral("PROCEDURE"), QStringLiteral("Fill"), 10,
                                        QStringLiteral("VG=3;Statements=12;NestedLevel=2"), blocks) +
                                    metItem(QStringLiteral("FUNCTION"), QStringLiteral("Level"), 30, QStringLiteral("VG=2;Statements=5;NestedLevel=1"))),
                        halstead.arg(28).arg(300).arg(1442.2).arg(18027));
  return files;
}
