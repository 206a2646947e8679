// A user-interface seam for the tests: answers come from queues, every
// question and message is recorded.
#pragma once

#include "porteditui.h"

#include <QList>
#include <QStringList>

struct RecordingUi : QDPortEditUi {
  QStringList messages;    // texts of the message boxes, in order
  QList<int> answers;      // buttons pressed; the escape button when empty
  QStringList files;       // answers of file and directory dialogs; "" when empty
  QStringList fileStarts;  // where each file dialog started
  QStringList texts;       // answers of text questions; cancelled when empty
  QString templateFile;    // the new-port dialog's answer
  QStringList errors;      // texts of the scripts' error dialog
  QStringList urls;        // web pages opened

  int message(Kind, const QString&, const QString& text, const QStringList&, int, int escape) override {
    messages << text;
    return answers.isEmpty() ? escape : answers.takeFirst();
  }
  QString nextFile(const QString& start) {
    fileStarts << start;
    return files.isEmpty() ? QString() : files.takeFirst();
  }
  QString openFileName(const QString&, const QString& directory, const QString&) override { return nextFile(directory); }
  QString saveFileName(const QString&, const QString& start, const QString&) override { return nextFile(start); }
  QString existingDirectory(const QString&, const QString& start) override { return nextFile(start); }
  QString newPortTemplate() override { return templateFile; }
  bool askText(const QString&, const QString&, QString& answer) override {
    if (texts.isEmpty()) return false;
    answer = texts.takeFirst();
    return true;
  }
  void errorDialog(const QString& text) override { errors << text; }
  void openUrl(const QString& url) override { urls << url; }
};
