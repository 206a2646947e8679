// The client of the outside defect tracker: opens a defect form with a
// headline, a description and attached result files, step by step, and keeps
// the message of the last step. The tracker is reached through a backend;
// this system has no tracker, so the default backend answers "not available".
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// What the tracker's automation offers.
class RavelinBackend {
public:
  enum Result { Ok, Refused, Failed };
  virtual ~RavelinBackend();
  // The tracker's application can be reached.
  virtual bool available() const = 0;
  // Logs on to the tracker's database; Ok gives a session.
  virtual Result logon(const QString& application, const QString& user, const QString& password,
                       const QString& database) = 0;
  // Logs the user on to the session.
  virtual Result userLogon(const QString& user, const QString& password, const QString& database,
                           const QString& databaseSet) = 0;
  // Builds a defect entity of the record type.
  virtual Result buildEntity(const QString& recordType) = 0;
  virtual Result setField(const QString& field, const QString& value) = 0;
  virtual Result addAttachment(const QString& file, const QString& description) = 0;
  virtual Result showEntity(short flag) = 0;
  // Ends the session.
  virtual Result disconnect() = 0;
};

// The backend of a system without a tracker.
class RavelinUnavailable : public RavelinBackend {
public:
  bool available() const override { return false; }
  Result logon(const QString&, const QString&, const QString&, const QString&) override { return Failed; }
  Result userLogon(const QString&, const QString&, const QString&, const QString&) override { return Failed; }
  Result buildEntity(const QString&) override { return Failed; }
  Result setField(const QString&, const QString&) override { return Failed; }
  Result addAttachment(const QString&, const QString&) override { return Failed; }
  Result showEntity(short) override { return Failed; }
  Result disconnect() override { return Failed; }
};

// A backend that records every call and answers as told; for tests.
class RavelinRecorder : public RavelinBackend {
public:
  bool isAvailable = true;
  Result answer = Ok;     // the answer to every call
  QStringList calls;      // one line a call: its name and arguments joined with "|"
  bool available() const override { return isAvailable; }
  Result logon(const QString& a, const QString& u, const QString& p, const QString& d) override;
  Result userLogon(const QString& u, const QString& p, const QString& d, const QString& s) override;
  Result buildEntity(const QString& recordType) override;
  Result setField(const QString& field, const QString& value) override;
  Result addAttachment(const QString& file, const QString& description) override;
  Result showEntity(short flag) override;
  Result disconnect() override;

private:
  Result record(const QStringList& call);
};

// The client. The password is only held in memory for the connection: the
// caller asks the user for it; it is never written to a settings file.
class RavelinInterface {
public:
  // Null texts take the defaults (empty); a null backend is "not available".
  RavelinInterface(const QString& databaseSet, const QString& database, const QString& user,
                   const QString& password, const QString& commandLine, const QString& recordType,
                   std::unique_ptr<RavelinBackend> backend = nullptr);
  virtual ~RavelinInterface();

  // 0 with a session (also when one exists), -1 refused, -2 the call failed, -3 no tracker.
  virtual short establishConnection();
  // 1 when a defect form was created.
  virtual short createForm();
  virtual short setHeadLine(const QString& text);
  virtual short setDescription(const QString& text);
  virtual short addFileAttachment(const QString& file, const QString& description);
  // Shows the form in the tracker and ends the session; 1 when a form was shown.
  virtual short showRavelinDefectWindow(short flag);
  int activatedCmdLine() const { return 0; }
  QString getErrorMessage() const { return m_error; }
  QString getRVMessage() const { return m_info; }
  QString getCmdLine() const { return QString(); }

private:
  QString m_databaseSet, m_database, m_user, m_password, m_recordType, m_commandLine;
  QString m_info, m_error;
  std::unique_ptr<RavelinBackend> m_backend;
  bool m_session = false;
  bool m_entity = false;
};
