// The progress file, description listing, translations and printing of the model coverage tools.
#include "covprogress.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

bool CovProgress::open(const QString& dir) {
  close();
  m_path = QDir(dir).filePath(QStringLiteral("tvcovsync.cov")).toLocal8Bit();
  m_file = std::fopen(m_path.constData(), "w");
  return m_file != nullptr;
}

void CovProgress::write(const QByteArray& text) {
  if (m_file) std::fwrite(text.constData(), 1, size_t(text.size()), m_file);
}

void CovProgress::close() {
  if (!m_file) return;
  std::fclose(m_file);
  m_file = nullptr;
  QByteArray target = m_path;
  target.replace(target.size() - int(sizeof "sync.cov" - 1), int(sizeof "sync.cov" - 1), "stat.cov");
  // rename() replaces an earlier statistics file; when it fails the progress file goes all the same.
  if (std::rename(m_path.constData(), target.constData()) != 0) std::remove(m_path.constData());
}

void cov_print(const QString& text, CovProgress* progress) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  if (progress) progress->write(bytes);
}

QStringList cov_list_descriptions(const QString& dir) {
  return QDir(dir).entryList({QStringLiteral("*.fdc")}, QDir::Files, QDir::Name);
}

void cov_install_translation(QCoreApplication& app, const QString& prefix) {
  const QByteArray root = qgetenv("KOLVANEDIR");
  const QString dir = QString::fromLocal8Bit(root) + QStringLiteral("/lib/locale");
  auto* translator = new QTranslator(&app);
  if (translator->load(prefix + QLocale::system().name(), dir))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}
