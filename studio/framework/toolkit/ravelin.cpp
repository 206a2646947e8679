// The defect-tracker client and its backends.
#include "toolkit/ravelin.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("RavelinInterface", text, comment);
}

}  // namespace

RavelinBackend::~RavelinBackend() = default;

RavelinBackend::Result RavelinRecorder::record(const QStringList& call) {
  calls << call.join(u'|');
  return answer;
}

RavelinBackend::Result RavelinRecorder::logon(const QString& a, const QString& u, const QString& p, const QString& d) {
  return record({"logon", a, u, p, d});
}
RavelinBackend::Result RavelinRecorder::userLogon(const QString& u, const QString& p, const QString& d,
                                                  const QString& s) {
  return record({"userLogon", u, p, d, s});
}
RavelinBackend::Result RavelinRecorder::buildEntity(const QString& recordType) {
  return record({"buildEntity", recordType});
}
RavelinBackend::Result RavelinRecorder::setField(const QString& field, const QString& value) {
  return record({"setField", field, value});
}
RavelinBackend::Result RavelinRecorder::addAttachment(const QString& file, const QString& description) {
  return record({"addAttachment", file, description});
}
RavelinBackend::Result RavelinRecorder::showEntity(short flag) {
  return record({"showEntity", QString::number(flag)});
}
RavelinBackend::Result RavelinRecorder::disconnect() {
  return record({"disconnect"});
}

RavelinInterface::RavelinInterface(const QString& databaseSet, const QString& database, const QString& user,
                                   const QString& password, const QString& commandLine, const QString& recordType,
                                   std::unique_ptr<RavelinBackend> backend)
    : m_databaseSet(databaseSet.isNull() ? QString(QLatin1String("")) : databaseSet),
      m_database(database.isNull() ? QString(QLatin1String("")) : database),
      m_user(user.isNull() ? QString(QLatin1String("")) : user),
      m_password(password.isNull() ? QString(QLatin1String("")) : password),
      m_recordType(recordType),
      m_commandLine(commandLine),
      m_backend(backend ? std::move(backend) : std::make_unique<RavelinUnavailable>()) {}

RavelinInterface::~RavelinInterface() = default;

short RavelinInterface::establishConnection() {
  m_info.clear();
  m_error.clear();
  if (m_session) return 0;
  if (!m_backend->available()) {
    m_error = tr("ERROR: Unable to logon to the Ravelin database - Please check your installation");
    return -3;
  }
  switch (m_backend->logon(QStringLiteral("Kolvane"), m_user, m_password, m_database)) {
    case RavelinBackend::Ok:
      m_session = true;
      m_info = tr("Connexion with Ravelin is open");
      return 0;
    case RavelinBackend::Refused:
      m_error = tr("ERROR: Unable to logon to the Ravelin database - Please check entered parameters");
      return -1;
    case RavelinBackend::Failed:
      m_session = m_entity = false;
      m_error = tr("ERROR: Unable to logon to the Ravelin database - Login canceled by user");
      return -2;
  }
  return -2;
}

short RavelinInterface::createForm() {
  m_info.clear();
  m_error.clear();
  if (!m_backend->available() || !m_session) {
    m_error = tr("Cannot create Ravelin form");
    return 0;
  }
  if (m_backend->userLogon(m_user, m_password, m_database, m_databaseSet) != RavelinBackend::Ok) {
    m_error = tr("Cannot open Ravelin session");
    return 0;
  }
  m_entity = m_backend->buildEntity(m_recordType.isNull() ? QString(QLatin1String("")) : m_recordType) ==
             RavelinBackend::Ok;
  if (!m_entity) {
    m_error = tr("Cannot create Ravelin form");
    return 0;
  }
  m_info = tr("Ravelin Form Created");
  return 1;
}

short RavelinInterface::setHeadLine(const QString& text) {
  m_info.clear();
  m_error.clear();
  if (m_entity && m_backend->setField(QStringLiteral("HeadLine"), text) == RavelinBackend::Ok) {
    m_info = tr("HeadLine filled with: \"%1\"", "%1 is the headtext").arg(text);
    return 1;
  }
  m_error = tr("Cannot fill head line");
  return 0;
}

short RavelinInterface::setDescription(const QString& text) {
  m_info.clear();
  m_error.clear();
  if (m_entity && m_backend->setField(QStringLiteral("Description"), text) == RavelinBackend::Ok) {
    m_info = tr("Description filled with: \"%1\"", "%1 is the description text").arg(text);
    return 1;
  }
  m_error = tr("Cannot fill description");
  return 0;
}

short RavelinInterface::addFileAttachment(const QString& file, const QString& description) {
  m_info.clear();
  m_error.clear();
  if (m_entity && m_backend->addAttachment(file, description) == RavelinBackend::Ok) {
    m_info = tr("File: \"%1\", \"%2\" added", "%1 is a filename, %2 is a description").arg(file, description);
    return 1;
  }
  m_error = tr("Cannot add file");
  return 0;
}

short RavelinInterface::showRavelinDefectWindow(short flag) {
  m_info.clear();
  m_error.clear();
  const bool shown = m_entity;
  if (m_entity) m_backend->showEntity(flag);
  if (m_backend->disconnect() != RavelinBackend::Ok) {
    m_error = tr("Cannot disconnect Ravelin session");
    return 0;
  }
  m_session = m_entity = false;
  m_info = tr("Show Ravelin Defect Report Window...");
  return shown ? 1 : 0;
}
